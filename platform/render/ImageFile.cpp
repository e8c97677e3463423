/*
 * Reads PNG files into RGBA images and writes them back through the stb codecs. LoadPng takes in
 * the whole file and hands it to DecodePng, which checks signature, length and header before the
 * codec runs. SavePng writes beside the target and then renames. Failures on both paths go through
 * Fail, which logs the reason and copies it to the caller's error string if there is one.
 */
#include "platform/render/ImageFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/engine/Log.h"

// The codecs' code, private to this file (kept out of unity batches for it); PNG is all we read.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// The codec's own limit, equal to kMaxImageSide; raising only one of them leaves the smaller in
// force.
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace render {

namespace {

// Returns an empty optional so that a caller can log and leave in one statement; FailWrite does
// the same for functions returning bool.
std::optional<Image> Fail(const std::string& name, const std::string& why, std::string* error) {
    engine::LogError("Image " + name + ": " + why);
    if (error) *error = why;
    return std::nullopt;
}

bool FailWrite(const std::string& name, const std::string& why, std::string* error) {
    Fail(name, why, error);
    return false;
}

}  // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, since the comparison reads eight bytes.
    if (bytes.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return Fail(name, bytes.empty() ? "empty file" : "not a PNG file", error);
    // The codec takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Fail(name, "file too large", error);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    // The header first: a side beyond ours is refused before any pixel memory is asked for.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return Fail(name, "truncated or corrupt PNG (no header chunk)", error);
    // PNG stores numbers high byte first: 0, 0, 1, 0 gives 256. Each byte is widened to unsigned
    // before the shift, so a high bit cannot land in an int's sign.
    auto side = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    // Width and height follow the 8-byte signature and the chunk's 4-byte length and 4-byte type;
    // reading up to byte 23 is why 24 bytes were required above.
    const std::uint32_t sw = side(16), sh = side(20);
    if (sw == 0 || sh == 0 || sw > kMaxImageSide || sh > kMaxImageSide)
        return Fail(name,
                    "picture of " + std::to_string(sw) + " x " + std::to_string(sh) + " is not between 1 and " +
                        std::to_string(kMaxImageSide) + " a side",
                    error);
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    stbi_uc* px = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!px) return Fail(name, std::string("truncated or corrupt PNG (") + stbi_failure_reason() + ")", error);
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return image;
}

std::optional<Image> LoadPng(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "file missing or unreadable", error);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(path, "read error", error);
    return DecodePng(bytes, path, error);
}

bool SavePng(const std::string& path, const Image& image, std::string* error) {
    // The writer reads width * height * 4 bytes from the buffer, so a 2 x 2 picture must bring
    // exactly 16.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return FailWrite(path, "no picture to write (size and pixels disagree)", error);
    const std::string temp = path + ".part";
    if (!stbi_write_png(temp.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        std::remove(temp.c_str());
        return FailWrite(path, "cannot write the file", error);
    }
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, so the temporary file can be
    // removed below.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return FailWrite(path, "cannot move the written file into place (" + ec.message() + ")", error);
    }
    return true;
}

}  // namespace render
