/*
 * Gives each test its own folder and a headless runtime that uses it for both assets and writable
 * data. SetUp writes the images before it builds the runtime and hands over the scene; tests then
 * add nodes, advance time with frames() and inspect the result. TearDown drops the director before
 * it deletes the folder.
 */
#pragma once
// A headless world for the action tests: a running scene on the manual 1/60 s clock, and a folder
// of small generated images so sprites, animations and bars have real sizes.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/headless/headless.h"

namespace eng::testing {

class ActionWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        // The counter separates tests within one process, the process id separates processes
        // running at once.
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("gf_actions_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        writeImage("frame_0.png", 10, 10);
        writeImage("frame_1.png", 20, 10);
        writeImage("frame_2.png", 30, 10);
        writeImage("bar.png", 200, 40);

        headless::Options options;
        options.writableDir = dir_;
        options.assetRoots = {dir_};
        options.softwareRenderer = false;
        rt_ = headless::makeRuntime(std::move(options));
        auto scene = Scene::create();
        // Taken before the move below empties the unique_ptr. The pointer does not own the scene,
        // so it must not be used once TearDown has reset the director.
        scene_ = scene.get();
        rt_.director->runWithScene(std::move(scene));
    }

    void TearDown() override {
        rt_.director.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void writeImage(const std::string& name, int w, int h) {
        Pixels px;
        px.width = w;
        px.height = h;
        px.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
        std::string error;
        // A failed ASSERT returns from this helper only, so SetUp carries on with the next image.
        ASSERT_TRUE(writePng(px, (dir_ / name).string(), error)) << error;
    }

    // A plain node in the running scene.
    Node* addNode() { return scene_->addChild(std::make_unique<Node>()); }
    Sprite* addSprite(const std::string& image) { return scene_->addChild(Sprite::create(image)); }

    void frames(int n) { rt_.frames(n); }
    Director& director() { return *rt_.director; }

    std::filesystem::path dir_;
    headless::Runtime rt_;
    Scene* scene_ = nullptr;
};

}  // namespace eng::testing
