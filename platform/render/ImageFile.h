#pragma once
// Pictures read from PNG files (textures in assets/textures/, the UI's quest pictures) and written
// back (the texture painter's output). Bad files never crash: the loader logs one line naming the
// file and what is wrong with it and hands back no image, so the caller can fall back to a plain
// colour or a painted texture.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render {

// Eight bits a channel, four channels (red, green, blue, alpha), rows from the top as in the file.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Texel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* Texel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Larger sides are refused: no texture of ours is near this, and a tampered header must not make
// the loader ask for gigabytes.
constexpr int kMaxImageSide = 8192;

// Reads the PNG at `path`. On failure logs "Image <path>: <reason>" as an error and returns
// nothing; the reason (missing file, not a PNG, truncated or corrupt data, too large) also goes to
// `error` when given.
std::optional<Image> LoadPng(const std::string& path, std::string* error = nullptr);

// The same from bytes already in memory; `name` only labels the log line.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, const std::string& name,
                               std::string* error = nullptr);

// Writes `image` as a PNG, through a temporary file renamed into place so that a crash or a full
// disk never leaves half a picture under the real name. Logs and returns false on failure.
bool SavePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace render
