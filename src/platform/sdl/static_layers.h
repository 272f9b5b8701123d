// The parts of a screen that stay still, drawn once. Each frame every draw item gets a key made of all
// that decides its pixels (its picture or text, corners, colour, clip); an item whose key has not
// changed for kSettleFrames frames is settled. A run of consecutive settled items - the cabinet and
// background under the turning reels, the frames and signs over them - is drawn into a picture of its
// own, kept under the keys of its items in order, and copied in their place while none of them
// changes. An item that changed twice after staying still, within kRestlessFrames (a counter, a
// blinking light, a reel that stops and starts), is left out however long it has now stayed, so it
// splits the still parts around it instead of making them be drawn again at its every change; one
// change (the screen turning, a panel arriving) does not count.
// Any change to an item, to the order, or an item coming or going makes a different run and
// so a different picture; pictures not used for a while are dropped. A run is drawn into a picture
// only once it has itself stayed the same for kRunSettleFrames (half a second): when the reels stop,
// their items settle one after another, and each would otherwise make a new, slightly longer run to
// draw; and a run that lasts only from a stop to the next spin is not worth its picture.
// A still stretch is covered first by the pictures already kept for runs inside it, the longest that
// fits at each place: when the reels stop, the stretch from the background to the signs over them is
// the picture under the reels, the stopped cells and the picture over them, and only the cells (the
// part no picture holds) wait to be drawn into a picture of their own - not the whole screen again.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sprite_pixels.h"

namespace zel::sdl {

// Everything about an item that decides what it draws, hashed; equal keys draw equal pixels.
std::uint64_t item_key(const DrawItem& item);

class StaticLayers {
public:
    static constexpr int kSettleFrames = 3;
    static constexpr int kRunSettleFrames = 20;
    static constexpr std::uint64_t kRestlessFrames = 600;
    static constexpr std::size_t kMinRun = 4;  // a few items are drawn about as quickly as their copy
    static constexpr std::size_t kBudgetBytes = 96u << 20;
    static constexpr std::uint64_t kIdleFrames = 600;  // ten seconds: a spin and its stop come back

    struct Layer {
        TexturePtr texture;
        SDL_Rect rect{};  // where it goes on the screen
        TileCover tiles;  // in the texture's pixels
        std::size_t bytes = 0;
        std::uint64_t used = 0;
        std::uint64_t first = 0;  // the key of the run's first item, and the run's length
        std::size_t count = 0;
    };

    void begin_frame() { ++frame_; }
    // The items' keys, and whether each is settled. `pass` tells apart the items of different cameras.
    struct Marks {
        std::vector<std::uint64_t> keys;
        std::vector<bool> settled;
    };
    Marks mark(std::size_t pass, const std::vector<DrawItem>& items);
    // Forgets the items no pass had this frame and the pictures long unused.
    void end_frame();

    // The key of a run of items, with what else its picture depends on (`context`: the viewport, and
    // the clear colour when the run is drawn over it).
    static std::uint64_t run_key(const std::uint64_t* keys, std::size_t n, std::uint64_t context);
    Layer* find(std::uint64_t run);
    // The longest kept picture of a run of items that starts at keys[begin] and ends by keys[end - 1]
    // (nullptr when none): the run's length is its count.
    Layer* longest_at(const std::vector<std::uint64_t>& keys, std::size_t begin, std::size_t end,
                      std::uint64_t context);
    // Notes that the run was seen this frame; true once it has been seen kRunSettleFrames frames in a
    // row (the time to make its picture).
    bool run_settled(std::uint64_t run);
    // Keeps the picture of a run; `layer.first` and `layer.count` say which items it holds.
    Layer& store(std::uint64_t run, Layer layer);

    void clear() {
        layers_.clear();
        runs_.clear();
        starts_.clear();
        bytes_ = 0;
    }
    std::size_t layer_count() const { return layers_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    using Layers = std::unordered_map<std::uint64_t, Layer>;
    Layers::iterator erase(Layers::iterator it);

    struct Seen {
        std::uint64_t key = 0;
        int same_frames = 0;  // frames in a row with this key
        std::uint64_t frame = 0;
        std::uint64_t changed[2] = {0, 0};  // its last two changes after a still spell, latest first
    };
    std::unordered_map<std::uint64_t, Seen> seen_;  // by item identity: pass and component
    Layers layers_;
    std::unordered_map<std::uint64_t, Seen> runs_;  // runs without a picture, by run key
    // The kept pictures by the key of their run's first item.
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> starts_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace zel::sdl
