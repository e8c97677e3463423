#pragma once
// Pictures the UI draws as textures: PNG files under the assets' textures/ folder, read on first
// use, and pictures made while the game runs (Put). They share one RGBA atlas, so the UI pass
// still draws in a single call. A picture that cannot be had is reported once and the image falls
// back to what its sprite draws.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace render {

struct Image;

class UiPictures {
public:
    static constexpr int kSize = 1024;
    struct Placed {
        float u0, v0, u1, v1;  // atlas coordinates; v0 is the picture's top row
        int width, height;     // pixels of the picture itself
        int x, y;              // its top left texel in the atlas
    };

    UiPictures();

    // The picture `name` ("levels/quest3" is textures/levels/quest3.png), read the first time it is
    // asked for; nullptr when it is missing, unreadable, badly named or does not fit (one [error]
    // per name, later asks answer nullptr quietly).
    const Placed* Get(const std::string& name);
    // Puts a picture made at run time under `name`, replacing one of the same size; false (logged)
    // when it is empty or does not fit.
    bool Put(const std::string& name, const Image& picture);

    // Lets every picture go (a new screen reads its own again on first use, and a maker of run-time
    // pictures puts them again); the names that failed stay failed, so a missing picture is still
    // reported once a run.
    void Clear();

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Bumped when pixels change or go; 0 while no picture was ever placed (nothing to upload yet).
    std::uint64_t version() const { return version_; }

    // Where the pictures are read from (assets/textures; tests point elsewhere).
    static std::string& Folder();
    // A picture name is words of letters, digits, '_' and '-' joined by single '/': never a path
    // out of the folder.
    static bool IsPictureName(const std::string& name);

private:
    bool Place(const std::string& name, const Image& picture, Placed& at);
    std::vector<std::uint8_t> pixels_;
    std::map<std::string, Placed> placed_;
    std::map<std::string, bool> failed_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace render
