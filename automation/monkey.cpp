// The toddler's hands: one seeded random act at a time (see monkey.h).

#include "automation/monkey.h"

#include <sstream>

#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace automation {

// Both ends are included, and lo must not exceed hi. Each draw moves rng_ on, so adding, dropping
// or reordering a draw anywhere in this class changes all the later acts of a seed.
int Toddler::uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}
// True with probability p. It draws from the same rng_ as uniform(), so the two share one
// sequence.
bool Toddler::chance(double p) {
    return std::bernoulli_distribution(p)(rng_);
}

// Mostly on the screen, sometimes well off it on any side.
eng::Vec2 Toddler::anywhere() {
    // The wide box contains the screen too: about 19% of its points still land there, so roughly
    // 12% of all points, not 15%, end up off the screen.
    if (chance(0.15))
        return {static_cast<float>(uniform(-600, 1700)), static_cast<float>(uniform(-500, 1300))};
    return {static_cast<float>(uniform(0, 1023)), static_cast<float>(uniform(0, 767))};
}

// The centre of a drawn sprite, picked at random: where a child's finger goes first.
eng::Vec2 Toddler::spritePoint() {
    // The list is gathered afresh on each call, so it matches the scene as it stands now. Two
    // calls within one act can see different sprites if frames ran in between.
    std::vector<eng::Vec2> points;
    if (eng::Scene* scene = d_->director().runningScene()) collect(scene, points);
    // With no running scene or nothing drawn there is no index to draw from. Falling back to
    // anywhere() also keeps the range below from becoming 0..-1.
    if (points.empty()) return anywhere();
    return points[static_cast<size_t>(uniform(0, static_cast<int>(points.size()) - 1))];
}

// Walks the whole tree, parent before children. A node without an image, or one that is not drawn,
// adds no point, but its children are still visited.
void Toddler::collect(eng::Node* node, std::vector<eng::Vec2>& points) {
    if (!node->imageName().empty() && Driver::isDrawn(*node)) {
        const eng::Rect box = node->worldBoundingBox();
        points.push_back({box.midX(), box.midY()});
    }
    for (eng::Node* child : node->children()) collect(child, points);
}

// Six times in ten a sprite, otherwise any point. When spritePoint() finds no sprite, both
// branches come down to anywhere().
eng::Vec2 Toddler::target() {
    return chance(0.6) ? spritePoint() : anywhere();
}

// Each finger picks its own target, so two of them may land on the same sprite.
std::vector<eng::Vec2> Toddler::fingers(int n) {
    std::vector<eng::Vec2> pts;
    for (int i = 0; i < n; ++i) pts.push_back(target());
    return pts;
}

std::string Toddler::at(eng::Vec2 p) {
    std::ostringstream s;
    s << p.x << "," << p.y;
    return s.str();
}

Toddler::Act Toddler::act(Driver& d) {
    // spritePoint() reads the scene through d_, so it must be set before the first target is
    // picked.
    d_ = &d;
    // Twenty equal shares of 5% each: an act with two case labels comes up 10% of the time, and 18
    // and 19 fall to the default.
    const int kind = uniform(0, 19);
    switch (kind) {
        case 0:
        case 1: {
            const eng::Vec2 p = target();
            d.tap(p);
            return {"tap " + at(p), 2};
        }
        case 2: {
            // The point is picked once and kept, so the taps stay on the same spot even if the
            // sprite moves away.
            const eng::Vec2 p = spritePoint();
            const int n = uniform(3, 12);
            for (int i = 0; i < n && !d.ended(); ++i) d.tap(p);
            return {"quick taps x" + std::to_string(n) + " " + at(p), 2 * n};
        }
        case 3:
        case 4: {
            const eng::Vec2 a = target(), b = anywhere();
            // With n = 0 the finger goes down at a and comes up at b with no move between. The n +
            // 2 below counts began, the moves and ended, so that is 2 frames.
            const int n = uniform(0, 40);
            d.drag(a, b, n);
            return {"drag " + at(a) + " -> " + at(b) + " in " + std::to_string(n), n + 2};
        }
        case 5: {
            // A drag that leaves the screen and ends out there.
            const eng::Vec2 a = spritePoint();
            // Both coordinates are off the screen, so the drag ends out past a corner, never
            // straight beside one edge.
            const eng::Vec2 b{
                static_cast<float>(chance(0.5) ? uniform(-900, -1) : uniform(1025, 2200)),
                static_cast<float>(chance(0.5) ? uniform(-900, -1) : uniform(769, 1800))};
            const int n = uniform(5, 30);
            d.drag(a, b, n);
            return {"drag off " + at(a) + " -> " + at(b), n + 2};
        }
        case 6: {
            const int n = uniform(2, 5);
            const auto pts = fingers(n);
            d.touches(eng::TouchPhase::Began, pts);
            int frames = 1;
            const int moves = uniform(0, 8);
            // The fingers drift from where they last were: up to 80 units an axis per move, so as
            // much as 640 after 8 moves. The number of fingers stays the same from began to ended.
            auto moved = pts;
            for (int i = 0; i < moves && !d.ended(); ++i) {
                for (auto& p : moved) p = {p.x + uniform(-80, 80), p.y + uniform(-80, 80)};
                d.touches(eng::TouchPhase::Moved, moved);
                ++frames;
            }
            // With 3 moves in a game that keeps running, the frames are 1 + 3 + 1 = 5.
            if (!d.ended())
                d.touches(chance(0.3) ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, moved);
            return {std::to_string(n) + " fingers, " + std::to_string(moves) + " moves",
                    frames + 1};
        }
        case 7: {
            const eng::Vec2 p = target();
            d.press(p);
            d.move({p.x + uniform(-50, 50), p.y + uniform(-50, 50)});
            // The cancel is sent at the starting point, not at the point the finger moved to.
            d.cancel(p);
            return {"press, move, cancel " + at(p), 3};
        }
        case 8: {
            const eng::Vec2 p = target();
            d.move(p);
            return {"move with no began " + at(p), 1};
        }
        case 9: {
            const eng::Vec2 p = target();
            if (chance(0.5)) {
                d.release(p);
                return {"ended with no began " + at(p), 1};
            }
            d.touches(eng::TouchPhase::Ended, fingers(uniform(2, 5)));
            return {"several ended with no began", 1};
        }
        case 10: {
            d.keyBack();
            return {"back", 1};
        }
        case 11: {
            // Sent away in the middle of a drag; the finger comes up while the app is away or
            // after it is back.
            const eng::Vec2 p = target();
            d.press(p);
            d.move({p.x + 40, p.y + 30});
            d.background();
            const int away = uniform(0, 30);
            // Drawn before the release so that one choice decides both branches: the finger comes
            // up either before foreground() or after it, never twice.
            const bool upWhileAway = chance(0.5);
            if (upWhileAway) d.release({p.x + 60, p.y + 40});
            d.frames(away);
            d.foreground();
            if (!upWhileAway) {
                d.move({p.x + 80, p.y + 50});
                d.release({p.x + 90, p.y + 60});
            }
            return {"away mid-drag for " + std::to_string(away) + " frames", away + 4};
        }
        case 12: {
            const eng::Vec2 p = target();
            // Half a second to four seconds, at the 60 frames a second that scripts count with.
            const int hold = uniform(30, 240);
            d.press(p);
            d.frames(hold);
            d.release(p);
            return {"long press " + at(p), hold + 2};
        }
        case 13: {
            // A finger that presses again before it ever came up.
            const eng::Vec2 a = target(), b = target();
            d.press(a);
            d.press(b);
            // Only b is released; the press at a gets no release of its own.
            d.release(b);
            return {"began twice " + at(a) + " " + at(b), 3};
        }
        case 14: {
            // The back key while a finger is still dragging.
            const eng::Vec2 p = spritePoint();
            d.press(p);
            d.move({p.x + uniform(-100, 100), p.y + uniform(-100, 100)});
            d.keyBack();
            // The same finger goes on after the back key, on whatever the key left running.
            const eng::Vec2 q = anywhere();
            d.move(q);
            d.release(q);
            return {"back mid-drag " + at(p) + " -> " + at(q), 5};
        }
        case 15: {
            // Edges and corners, where a box test is off by one if anywhere.
            const float xs[] = {0, 1, 1023, 1024};
            const float ys[] = {0, 1, 767, 768};
            const eng::Vec2 p{xs[uniform(0, 3)], ys[uniform(0, 3)]};
            d.tap(p);
            return {"edge tap " + at(p), 2};
        }
        case 16:
        case 17: {
            // One picture carried onto another: how a child tries everything on everything,
            // and what moves an activity on.
            const eng::Vec2 a = spritePoint(), b = spritePoint();
            const int n = uniform(2, 20);
            d.drag(a, b, n);
            return {"sprite onto sprite " + at(a) + " -> " + at(b), n + 2};
        }
        // Takes 18 and 19, and gives the switch a return on every path.
        default: {
            const int n = uniform(1, 150);
            d.frames(n);
            return {"wait " + std::to_string(n) + " frames", n};
        }
    }
}

}  // namespace automation
