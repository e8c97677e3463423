/*
 * Packs RGBA pictures into one square atlas and hands out where each one lies. Get answers from
 * the placed pictures first, then from the remembered failures, and only then reads a PNG and
 * passes it to Put. Put takes room from Place, copies the texels with their border and raises the
 * version, which tells a reader of the pixels that they changed.
 */
#include "UiPictures.h"

#include <algorithm>
#include <cstring>

#include "ImageFile.h"
#include "platform/engine/Log.h"

namespace render {

namespace {
// Each picture keeps a one-texel border copied from its edge, so filtering at the picture's rim
// never reads a neighbour.
constexpr int kGutter = 1;
}  // namespace

UiPictures::UiPictures() = default;

std::string& UiPictures::Folder() {
    static std::string dir = "assets/textures";
    return dir;
}

bool UiPictures::IsPictureName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    bool wordStart = true;
    for (char c : name) {
        if (c == '/') {
            if (wordStart) return false;  // leading '/' or "//"
            wordStart = true;
            continue;
        }
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
        wordStart = false;
    }
    // A trailing '/' leaves wordStart set, so "levels/" is refused; dots never pass, so neither
    // does "..".
    return !wordStart;
}

bool UiPictures::Place(const std::string& name, const Image& picture, Placed& at) {
    const int w = picture.width + 2 * kGutter, h = picture.height + 2 * kGutter;
    // The border counts too: with 1024 texels a side, the largest picture is 1022 x 1022.
    if (w > kSize || h > kSize) {
        engine::LogError("UI picture " + name + ": " + std::to_string(picture.width) + " x " +
                         std::to_string(picture.height) + " is larger than the picture atlas");
        return false;
    }
    // Shelves fill left to right and are as high as their tallest picture. With shelfX_ at 1000, a
    // picture 100 wide needs 102, passes 1024 and starts a new shelf below.
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kSize) {
        engine::LogError("UI picture " + name + ": the picture atlas is full");
        return false;
    }
    if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    const int x0 = shelfX_, y0 = shelfY_;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    at = {static_cast<float>(x0 + kGutter) / kSize,
          static_cast<float>(y0 + kGutter) / kSize,
          static_cast<float>(x0 + kGutter + picture.width) / kSize,
          static_cast<float>(y0 + kGutter + picture.height) / kSize,
          picture.width,
          picture.height,
          x0 + kGutter,
          y0 + kGutter};
    return true;
}

bool UiPictures::Put(const std::string& name, const Image& picture) {
    if (picture.empty() || picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
        engine::LogError("UI picture " + name + ": no pixels to show");
        return false;
    }
    auto it = placed_.find(name);
    Placed at{};
    // A picture of another size gets new room from Place.
    if (it != placed_.end() && it->second.width == picture.width && it->second.height == picture.height)
        at = it->second;  // drawn again at the same size: over the old one
    else if (!Place(name, picture, at))
        return false;
    for (int y = -kGutter; y < picture.height + kGutter; ++y) {
        // Clamping makes the border: for a width of 4, x runs from -1 to 4 and reads columns 0, 0,
        // 1, 2, 3, 3.
        const int sy = std::clamp(y, 0, picture.height - 1);
        for (int x = -kGutter; x < picture.width + kGutter; ++x) {
            const int sx = std::clamp(x, 0, picture.width - 1);
            std::memcpy(&pixels_[(static_cast<std::size_t>(at.y + y) * kSize + (at.x + x)) * 4], picture.Texel(sx, sy),
                        4);
        }
    }
    placed_[name] = at;
    failed_.erase(name);
    ++version_;
    return true;
}

void UiPictures::Clear() {
    if (pixels_.empty() && placed_.empty()) return;
    // The swap gives the memory back, which clear() would not; Place allocates again when pixels_
    // is empty.
    std::vector<std::uint8_t>().swap(pixels_);
    placed_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
    ++version_;
}

const UiPictures::Placed* UiPictures::Get(const std::string& name) {
    if (auto it = placed_.find(name); it != placed_.end()) return &it->second;
    if (failed_.count(name)) return nullptr;
    // Set before any attempt, so each failing return below leaves the mark; Put erases it on
    // success.
    failed_[name] = true;  // asked once: a missing picture is not read again every frame
    if (!IsPictureName(name)) {
        engine::LogError("UI picture \"" + name + "\" is not a picture name (words joined by '/')");
        return nullptr;
    }
    std::string why;
    std::optional<Image> picture = LoadPng(Folder() + "/" + name + ".png", &why);
    // LoadPng has said what is wrong with the file; the image shows its drawn stand-in.
    if (!picture || !Put(name, *picture)) return nullptr;
    // Points into the map's own node: valid until Clear, and a later Put under this name rewrites
    // it in place.
    return &placed_.at(name);
}

}  // namespace render
