#pragma once
// A node that shows one image, by file name. Its content size is the image's pixel size (images
// are authored in design units). A missing image gives an empty sprite (size 0 x 0, draws
// nothing) after one clear error on stderr naming the file.

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace eng {

class Sprite : public Node {
  public:
    explicit Sprite(const std::string& image = {});
    static std::unique_ptr<Sprite> create(const std::string& image) {
        return std::make_unique<Sprite>(image);
    }
    // Replaces the image (and the content size) by file name.
    void setImage(const std::string& image);
    std::string imageName() const override { return image_; }
    const TexturePtr& texture() const { return texture_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    std::string className() const override { return "Sprite"; }

  protected:
    void draw(DrawList& out, const Affine& world) const override;

  private:
    std::string image_;
    TexturePtr texture_;
    bool flipX_ = false, flipY_ = false;
};

// Bar-type progress indicator. With midpoint m, change rate r (per axis) and percentage p it shows
// a fraction (1 - r) + r p / 100 of its image along each axis, growing out from m: the shown
// span is centred on m and pushed back inside the image, so m = 0 fills from the left (bottom)
// edge, m = 1 from the right (top) edge and m = 0.5 both ways. Midpoint y = 1 is the top (y up).
class ProgressBar : public Node {
  public:
    explicit ProgressBar(const std::string& image);
    static std::unique_ptr<ProgressBar> create(const std::string& image) {
        return std::make_unique<ProgressBar>(image);
    }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 midpoint() const { return midpoint_; }
    void setChangeRate(Vec2 r) { changeRate_ = r; }
    Vec2 changeRate() const { return changeRate_; }
    void setPercentage(float p) { percentage_ = p < 0 ? 0 : (p > 100 ? 100 : p); }
    float percentage() const { return percentage_; }
    std::string imageName() const override { return image_; }
    std::string className() const override { return "ProgressBar"; }
    // The part of the image (in node space) currently shown.
    Rect shownRect() const;

  protected:
    void draw(DrawList& out, const Affine& world) const override;

  private:
    std::string image_;
    TexturePtr texture_;
    Vec2 midpoint_{0, 0};
    Vec2 changeRate_{1, 0};
    float percentage_ = 0;
};

}  // namespace eng
