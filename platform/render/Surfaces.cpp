/*
 * Makes the grain textures of the world's surfaces on the CPU and picks which one an object wears.
 * Everything grows from one integer hash: it feeds a tiling value noise, octaves of that noise
 * shape each surface's brightness texel by texel, and the results are packed into RGBA layers with
 * one extra layer for the ground. The ground also gets blend weights for each triangle corner, in
 * the same channel order as that layer, and two baked maps, one of shade and one of wear. No
 * function here keeps state between calls, so they can be called in any order.
 */
#include "Surfaces.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace render {

namespace {

// Side of a painted layer in texels. The repeating patterns below count in whole texels, so they
// meet at the edges only while this is a multiple of 64, the widest spacing used (the seams of
// Metal).
constexpr int N = kSurfaceTextureSize;

// Multiplication binds tighter than ^, so this mixes three separate products; unsigned overflow
// simply wraps. The shifts bring high bits down, which matters because Rand keeps only the low
// ones. The value depends on nothing but the arguments, so texels can be painted in any order.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Keeps 24 bits, as many as a float holds exactly, and divides by the largest such number: the
// result runs from 0 to 1 with both ends possible.
float Rand(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Value noise with `cx` x `cy` cells over the texture, wrapping at its edges so it tiles.
float Noise(float x, float y, int cx, int cy, std::uint32_t seed) {
    // From texels to cells: the whole part names the cell, the fraction the place inside it.
    // floor, not a plain cast, keeps the fraction in 0..1 for negative input too, which the
    // crate's brace and the ground wear pass in.
    float fx = x / N * static_cast<float>(cx), fy = y / N * static_cast<float>(cy);
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // Eases the fraction so that the slope is zero at the cell borders; straight blending would
    // show the grid as creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        // Adding cx before the second % makes negative cells wrap as well. With cx = 3, cell 3
        // becomes 0, and cell -1 gives -1, then 2, then 2.
        return Rand(static_cast<std::uint32_t>(((i % cx) + cx) % cx), static_cast<std::uint32_t>(((j % cy) + cy) % cy),
                    seed);
    };
    // Blends the four corner values along x on both rows, then between the rows along y. The
    // result never leaves the range of the corners, so it stays in 0..1.
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves of noise, each twice as fine and half as strong: -0.5 .. 0.5 around zero.
float Fbm(float x, float y, int cells, int octaves, std::uint32_t seed, int stretchY = 1) {
    // Dividing by the summed weights keeps the range the same for any octave count: three octaves
    // weigh 0.5 + 0.25 + 0.125 = 0.875. Each octave takes its own seed, so the finer ones do not
    // repeat the pattern of the coarser. A stretchY above 1 puts more cells along y than along x,
    // which draws the noise out into streaks along x.
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(x, y, cells << o, (cells * stretchY) << o, seed + static_cast<std::uint32_t>(o) * 17);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm - 0.5f;
}

// Brightness of one texel, built as a base near 0.5 plus small signed offsets. Sums may stray
// outside 0..1, and PaintSurface clamps them. The seeds passed to the noise tell the patterns
// apart, so changing one redraws that part of the surface.
float Texel(Surface s, int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    switch (s) {
        case Surface::Grass: {
            // The offsets reach at most 0.11, 0.1 and 0.05 either way, so grass stays between 0.24
            // and 0.76 and is never clipped.
            float patches = Fbm(fx, fy, 3, 3, 11) * 0.22f;  // drier and lusher ground
            float tufts = Fbm(fx, fy, 12, 3, 12) * 0.2f;
            float blades = (Noise(fx, fy, 64, 64, 13) - 0.5f) * 0.1f;
            return 0.5f + patches + tufts + blades;
        }
        case Surface::Rock: {
            // The warp spans -5 .. 5 and is scaled by 0.25, so it bends the layers by up to 1.25
            // bands. The ten bands up the texture are a whole number, which the tiling needs.
            float warp = Fbm(fx, fy, 4, 3, 21) * 10;
            float strata = std::sin((fy / N * 10 + warp * 0.25f) * 6.2831853f) * 0.07f;
            float grain = Fbm(fx, fy, 16, 4, 22) * 0.24f;
            // Noise passes through 0.5 along winding lines, so a narrow window around that value
            // marks thin cracks rather than blobs.
            float crack = std::fabs(Noise(fx, fy, 6, 6, 23) - 0.5f) < 0.015f ? -0.16f : 0.0f;
            return 0.5f + strata + grain + crack;
        }
        case Surface::Sand: {
            // Wind ripples in patches, faint: even, strong ones read as stripes at a grazing view.
            float patches = std::clamp(Fbm(fx, fy, 3, 2, 34) * 3 + 0.5f, 0.0f, 1.0f);
            // Twelve whole waves fit across the texture, so the ripples join at its edges; the
            // noise shifts them by up to 0.75 of a wave.
            float ripples = std::sin((fx / N * 12 + Fbm(fx, fy, 4, 2, 31) * 1.5f) * 6.2831853f) * 0.022f * patches;
            return 0.5f + ripples + (Rand(ux, uy, 32) - 0.5f) * 0.1f + Fbm(fx, fy, 8, 3, 33) * 0.1f;
        }
        case Surface::Plaster: {
            float stains = Fbm(fx, fy, 2, 3, 41) * 0.08f;
            return 0.5f + stains + Fbm(fx, fy, 24, 3, 42) * 0.1f + (Rand(ux, uy, 43) - 0.5f) * 0.03f;
        }
        case Surface::Brick: {
            // Courses 8 texels high, bricks 32 long, every other course half a brick along.
            int row = y / 8;
            int shifted = x + (row % 2) * 16;
            // The modulo makes a brick cut by the right edge share its number, and so its tone,
            // with its other half at the left. In an odd row x = N - 16 gives shifted = N and
            // column N / 32, which wraps to 0, the column of x = 0.
            int col = (shifted / 32) % (N / 32);
            bool mortar = y % 8 == 0 || shifted % 32 == 0;
            // Joints are lighter than the bricks (0.62 against 0.47) and return early, so they
            // take no brick tone.
            if (mortar) return 0.62f + (Rand(ux, uy, 51) - 0.5f) * 0.06f;
            float tone = (Rand(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), 52) - 0.5f) * 0.14f;
            return 0.47f + tone + Fbm(fx, fy, 32, 2, 53) * 0.1f;
        }
        case Surface::RoofTiles: {
            // Rows 16 texels high, each tile darker toward its lower edge where the next row laps it.
            int row = y / 16;
            float v = static_cast<float>(y % 16) / 16;
            int shifted = x + (row % 2) * 8;
            int col = (shifted / 16) % (N / 16);
            // Squared falloff from the row's first texel: -0.2 at v = 0, -0.05 halfway up, almost
            // nothing at the top.
            float lap = -0.2f * (1 - v) * (1 - v);
            float gap = shifted % 16 == 0 ? -0.12f : 0.0f;
            float tone = (Rand(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), 61) - 0.5f) * 0.12f;
            return 0.56f + lap + gap + tone + Fbm(fx, fy, 16, 2, 62) * 0.06f;
        }
        case Surface::Planks: {
            // Planks 32 texels wide running up the texture, each of its own tone, with grain and a butt joint.
            int plank = x / 32;
            float edge = x % 32 == 0 ? -0.22f : 0.0f;
            auto up = static_cast<std::uint32_t>(plank);
            // One random height per plank, so neighbouring joints do not line up. Rand can return
            // exactly 1, which gives N, a row that is never painted: that plank would just have no
            // joint.
            int joint = static_cast<int>(Rand(up, 0, 71) * N);
            float butt = y == joint ? -0.18f : 0.0f;
            float tone = (Rand(up, 1, 72) - 0.5f) * 0.14f;
            // One and a half waves across each plank, bent by up to 4.5 radians of noise so the
            // lines wander.
            float grain = std::sin((fx / 32 * 6.2831853f * 1.5f) + Fbm(fx, fy, 4, 3, 73, 1) * 9) * 0.05f;
            return 0.5f + edge + butt + tone + grain + Fbm(fx, fy, 8, 2, 74, 4) * 0.08f;
        }
        case Surface::Asphalt: {
            float grit = (Rand(ux, uy, 81) - 0.5f) * 0.16f;
            float stone = Rand(ux, uy, 82) > 0.985f ? 0.12f : 0.0f;  // light aggregate
            return 0.5f + grit + stone + Fbm(fx, fy, 6, 3, 83) * 0.12f;
        }
        case Surface::Metal: {
            float brushed = (Noise(fx, fy, 2, 128, 91) - 0.5f) * 0.08f;
            // A dark line with a light one right beside it reads as a raised edge.
            float seam = x % 64 == 0 ? -0.2f : (x % 64 == 1 ? 0.06f : 0.0f);
            return 0.5f + brushed + seam + Fbm(fx, fy, 4, 2, 92) * 0.06f;
        }
        case Surface::Siding: {
            // Boards 32 texels high laid across, each lapping the one below: a dark line under
            // every board, its own tone, and a grain along it.
            int board = y / 32;
            float v = static_cast<float>(y % 32) / 32;
            auto ub = static_cast<std::uint32_t>(board);
            // The dark line covers three texels: 2 / 32 = 0.0625 is below 0.09 and 3 / 32 = 0.094
            // is not. Above it the board darkens slowly, by at most 0.06.
            float lap = v < 0.09f ? -0.2f : -0.06f * v;
            float tone = (Rand(ub, 3, 75) - 0.5f) * 0.08f;
            float grain = Fbm(fx, fy, 2, 3, 76, 8) * 0.08f;
            return 0.53f + lap + tone + grain + (Rand(ux, uy, 77) - 0.5f) * 0.02f;
        }
        case Surface::Crate: {
            // One face of a crate: a frame of boards round the edge, slats across and a brace from
            // corner to corner, each board with its own tone and grain.
            constexpr int rim = 28;
            // The frame is tested before the brace, so the brace ends at the frame instead of
            // crossing it. Nothing here wraps at the edges, as the picture is meant to be fitted
            // once to a face.
            bool frame = x < rim || x >= N - rim || y < rim || y >= N - rim;
            bool brace = std::abs(x - y) < 18;
            float gapLine = 0;
            float tone, grain;
            if (frame) {
                bool side = x < rim || x >= N - rim;
                gapLine = (x == rim - 1 || x == N - rim || y == rim - 1 || y == N - rim) ? -0.2f : 0.0f;
                tone = side ? 0.03f : 0.0f;
                grain = Fbm(fx, fy, side ? 2 : 8, 3, 78, side ? 8 : 1) * 0.1f;
            } else if (brace) {
                gapLine = std::abs(x - y) >= 16 ? -0.18f : 0.0f;
                tone = 0.05f;
                // Sum and difference of the coordinates turn the noise by 45 degrees, in line with
                // the brace. The difference is negative on one side of the diagonal, which Noise
                // allows.
                grain = Fbm(fx + fy, fx - fy, 4, 3, 79) * 0.08f;
            } else {
                int slat = (y - rim) / 40;
                gapLine = (y - rim) % 40 == 0 ? -0.2f : 0.0f;
                tone = (Rand(static_cast<std::uint32_t>(slat), 5, 80) - 0.5f) * 0.1f - 0.03f;
                grain = Fbm(fx, fy, 2, 3, 81, 8) * 0.1f;
            }
            return 0.52f + gapLine + tone + grain;
        }
        case Surface::Dirt: {
            float clods = Fbm(fx, fy, 10, 3, 111) * 0.22f;
            // Integer division gives each block of 3 x 3 texels one random number, so a pebble is
            // a whole block; about 3 in 100 blocks become one.
            float pebble = Rand(ux / 3, uy / 3, 112) > 0.97f ? 0.1f : 0.0f;
            float tracks = Fbm(fx, fy, 3, 2, 113) * 0.12f;
            return 0.5f + clods + pebble + tracks + (Rand(ux, uy, 114) - 0.5f) * 0.06f;
        }
        case Surface::Clouds: {
            // Coverage: billows where the noise rises over a threshold, thin elsewhere.
            float v = Fbm(fx, fy, 4, 5, 101) + 0.5f;
            // Zero up to a noise value of 0.46 and full from about 0.845 (0.46 + 1 / 2.6), with a
            // straight ramp between.
            return std::clamp((v - 0.46f) * 2.6f, 0.0f, 1.0f);
        }
        case Surface::None:
        case Surface::Terrain:
        case Surface::Water:
            break;
    }
    return 0.5f;
}

// The margins keep greys and faint tints out: red has to lead both other channels clearly. (0.6,
// 0.4, 0.35) passes, (0.5, 0.45, 0.4) does not.
bool Reddish(const engine::Color& c) { return c.r > c.g + 0.12f && c.r > c.b + 0.15f; }

bool Greenish(const engine::Color& c) { return c.g > c.r + 0.08f && c.g > c.b + 0.08f; }

}  // namespace

// The tag decides first; colour, size and builtMesh only choose within a tag. The order of the
// tests matters, since the first match returns. An unknown tag gets the default SurfaceChoice.
SurfaceChoice ChooseSurface(const std::string& tag, const engine::Color& c, bool builtMesh, engine::Vec3 box) {
    // A box the size of a storey or more on a footprint a room wide: a house, a tower, a shed.
    const bool house = box.y >= 4.5f && std::min(box.x, box.z) >= 3;
    const Laying walls = house ? Laying::Walls : Laying::World;
    if (tag == "Dirt") return {builtMesh ? Surface::Terrain : Surface::Sand};
    if (tag == "Stone") {
        float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        // Dark, nearly neutral stone is paving: (0.3, 0.3, 0.3) has brightness 0.3 and spread 0.
        // House-sized boxes are left out, so a dark grey building still gets brick or plaster.
        if (!house && lum < 0.38f && spread < 0.06f) return {Surface::Asphalt};
        return {Reddish(c) ? Surface::Brick : Surface::Plaster, walls};
    }
    if (tag == "Wood") {
        if (builtMesh) return {Surface::RoofTiles};
        // Comes before the green test, so a house painted green gets boards and not leaves.
        if (house) return {Surface::Siding, walls};
        // Hedges share the wood's tag (they stop a bullet the same way) but are leaves.
        if (Greenish(c)) return {Surface::Grass};
        // A box with no width is not taken for a small one, so it falls through to planks.
        const bool small = box.x > 0 && std::max({box.x, box.y, box.z}) <= 1.6f;
        if (small) return {Surface::Crate, Laying::Fitted};
        return {Surface::Planks};
    }
    if (tag == "Metal") return {Surface::Metal, walls};
    if (tag == "Water") return {Surface::Water};
    return {};
}

// Packs layer and laying into one signed byte, layer + 16 * laying: layer 4 with laying 1 gives
// 20. This can be taken apart again only while there are at most 16 layers, and laying must stay
// below 8 to fit the byte. Terrain and water have to be tested first, because they have codes of
// their own instead of a layer.
std::int8_t SurfaceCode(SurfaceChoice choice) {
    if (choice.surface == Surface::Terrain) return -2;
    if (choice.surface == Surface::Water) return -3;
    const int layer = static_cast<int>(choice.surface);
    if (layer < 0 || layer >= kSurfaceLayers) return -1;
    return static_cast<std::int8_t>(layer + 16 * static_cast<int>(choice.laying));
}

// World length that one copy of the texture covers; a smaller number gives a finer grain. Changing
// the texel spacing of a pattern in Texel changes its real size unless this changes with it.
float SurfaceRepeat(Surface s) {
    switch (s) {
        case Surface::Grass:
            return 3;
        case Surface::Rock:
            return 6;
        case Surface::Sand:
            return 4;
        case Surface::Plaster:
            return 3;
        case Surface::Brick:
            return 1.6f;
        case Surface::RoofTiles:
            return 2;
        case Surface::Planks:
            return 1.6f;
        case Surface::Asphalt:
            return 3;
        case Surface::Metal:
            return 2.5f;
        case Surface::Clouds:
            return 1;
        case Surface::Siding:
            return 1.6f;  // boards of 20 cm
        case Surface::Crate:
            return 1;  // fitted to each face instead
        case Surface::Dirt:
            return 4;
        case Surface::None:
        case Surface::Terrain:
        case Surface::Water:
            break;
    }
    return 3;
}

std::vector<std::uint8_t> PaintSurface(Surface s) {
    // Mid grey is also what Texel's 0.5 becomes (127.5 rounds to 128), so a surface without a
    // layer comes out the same as a plain one. Texels are stored row by row.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(N) * N, 128);
    if (static_cast<int>(s) < 0 || static_cast<int>(s) >= kSurfaceLayers) return out;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float v = std::clamp(Texel(s, x, y), 0.0f, 1.0f);
            out[static_cast<std::size_t>(y) * N + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(v * 255));
        }
    return out;
}

// Each surface is painted once as grey and kept, because the ground layer reads three of them
// again after they have been copied out.
std::vector<std::vector<std::uint8_t>> PaintTextureLayers() {
    std::vector<std::vector<std::uint8_t>> grey(kSurfaceLayers);
    for (int l = 0; l < kSurfaceLayers; ++l) grey[static_cast<std::size_t>(l)] = PaintSurface(static_cast<Surface>(l));
    // Starting from 255 leaves alpha opaque in each layer, since the loops below write only the
    // first three channels.
    std::vector<std::vector<std::uint8_t>> layers(kTextureLayers,
                                                  std::vector<std::uint8_t>(static_cast<std::size_t>(N) * N * 4, 255));
    for (int l = 0; l < kSurfaceLayers; ++l)
        for (std::size_t i = 0; i < static_cast<std::size_t>(N) * N; ++i)
            for (int k = 0; k < 3; ++k)
                layers[static_cast<std::size_t>(l)][i * 4 + static_cast<std::size_t>(k)] =
                    grey[static_cast<std::size_t>(l)][i];
    // The ground's three grains, each in its own channel, laid at the grass's repeat.
    const Surface ground[3] = {Surface::Grass, Surface::Rock, Surface::Dirt};
    for (std::size_t i = 0; i < static_cast<std::size_t>(N) * N; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            layers[kTerrainLayer][i * 4 + k] = grey[static_cast<std::size_t>(ground[k])][i];
    return layers;
}

// 64-bit FNV-1a over the bytes in order. It tells changed textures from unchanged ones and is no
// protection against deliberate collisions.
std::uint64_t TextureLayersHash(const std::vector<std::vector<std::uint8_t>>& layers) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::vector<std::uint8_t>& layer : layers) {
        for (std::uint8_t b : layer) {
            h ^= b;
            h *= 0x100000001b3ull;
        }
        // Without the size, {1, 2} {3} and {1} {2, 3} would hash alike.
        h ^= layer.size();  // so that bytes moved from one layer to the next still change it
        h *= 0x100000001b3ull;
    }
    return h;
}

// Returns four floats for each entry of indices, not for each position, so the result lines up
// with a mesh whose triangles do not share corners. The weights come from the position and its
// smoothed normal, so corners that use the same position get the same colour.
std::vector<float> TerrainVertexColours(const std::vector<engine::Vec3>& positions, const std::vector<int>& indices) {
    using engine::Vec3;
    // Smooth normals: each corner's faces added up, weighted by their area (the cross product's length).
    std::vector<Vec3> normal(positions.size(), Vec3{0, 0, 0});
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const auto a = static_cast<std::size_t>(indices[t]), b = static_cast<std::size_t>(indices[t + 1]),
                   c = static_cast<std::size_t>(indices[t + 2]);
        // A negative index turns into a huge one in the cast and is caught here too. Such a
        // triangle adds nothing to the normals.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        Vec3 n = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (n.y < 0) n = n * -1.0f;  // the ground faces up, whichever way a triangle was wound
        for (std::size_t v : {a, b, c}) normal[v] = normal[v] + n;
    }
    // Also works with e0 above e1, where it falls instead of rising: for the shore, smooth(-0.1,
    // -0.6, y) is 0 at -0.1, 0.5 at -0.35 and 1 from -0.6 down.
    auto smooth = [](float e0, float e1, float x) {
        float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    std::vector<float> out;
    out.reserve(indices.size() * 4);
    for (int index : indices) {
        const auto v = static_cast<std::size_t>(index);
        if (v >= positions.size()) {
            // Plain grass for a bad index: skipping it would shift the colours of all later
            // corners.
            out.insert(out.end(), {1, 0, 0, 1});
            continue;
        }
        const Vec3 p = positions[v];
        // A position that no triangle with area uses has a zero normal, which has no direction; it
        // counts as flat ground.
        const Vec3 n = normal[v].sqrMagnitude() > 0 ? normal[v].normalized() : Vec3{0, 1, 0};
        const float slope = 1 - n.y;  // 0 flat; 0.3 about 45 degrees
        // Steepness alone can make full rock, height alone at most 0.6, so high flats keep some
        // green.
        float rock = std::max(smooth(0.16f, 0.3f, slope), smooth(24, 36, p.y) * 0.6f);
        // Worn ground: the steps between the flats and the rock, the shore (below the town's
        // level), and patches here and there where a path or a field was.
        float patch = Rand(static_cast<std::uint32_t>(std::lround(p.x)) & 0xffffu,
                           static_cast<std::uint32_t>(std::lround(p.z)) & 0xffffu, 121);
        float dirt = std::max({smooth(0.05f, 0.14f, slope), smooth(-0.1f, -0.6f, p.y), patch > 0.8f ? 0.55f : 0.0f}) *
                     (1 - rock);
        // Dirt was scaled by what rock left over and grass takes the rest, so the three add up to
        // 1. A worn patch on a flat at height 36: rock 0.6, dirt 0.55 * 0.4 = 0.22, grass 0.18.
        float grass = std::max(0.0f, 1 - rock - dirt);
        out.insert(out.end(), {grass, rock, dirt, 1});
    }
    return out;
}

// Each texel starts fully open at 1 and every crown or wall near it multiplies that down, so
// overlapping shade deepens without going below zero and the order of the lists does not matter.
// In the result 255 is open ground; x runs along a row and z from row to row.
std::vector<std::uint8_t> BakeGroundShade(const GroundShadeArea& area, const std::vector<GroundDisc>& crowns,
                                          const std::vector<GroundFootprint>& feet) {
    const int n = std::clamp(area.texels, 1, 4096);
    std::vector<float> open(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 1.0f);
    // Written as !(size > 0) so that NaN fails too. The map still has the full size, entirely
    // unshaded.
    if (!(area.size > 0) || !std::isfinite(area.minX) || !std::isfinite(area.minZ) || !std::isfinite(area.size))
        return std::vector<std::uint8_t>(open.size(), 255);
    const float texel = area.size / static_cast<float>(n);
    // Visits the texels whose middles fall in [x0, x1] x [z0, z1], clipped to the area.
    auto each = [&](float x0, float z0, float x1, float z1, auto&& f) {
        // floor and ceil can take in texels a little beyond the rectangle. Callers must therefore
        // leave far texels unchanged themselves, as both uses below do.
        const int i0 = std::max(0, static_cast<int>(std::floor((x0 - area.minX) / texel)));
        const int j0 = std::max(0, static_cast<int>(std::floor((z0 - area.minZ) / texel)));
        const int i1 = std::min(n - 1, static_cast<int>(std::ceil((x1 - area.minX) / texel)));
        const int j1 = std::min(n - 1, static_cast<int>(std::ceil((z1 - area.minZ) / texel)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                f(open[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)],
                  area.minX + (static_cast<float>(i) + 0.5f) * texel,
                  area.minZ + (static_cast<float>(j) + 0.5f) * texel);
    };
    auto finite = [](std::initializer_list<float> v) {
        return std::all_of(v.begin(), v.end(), [](float f) { return std::isfinite(f); });
    };
    for (const GroundDisc& c : crowns) {
        if (!finite({c.x, c.z, c.radius}) || c.radius <= 0) continue;
        // Darkest at the trunk, fading out a little past the crown's edge.
        const float reach = c.radius * 1.3f;
        each(c.x - reach, c.z - reach, c.x + reach, c.z + reach, [&](float& o, float x, float z) {
            // Distance as a share of the reach. The factor is 0.5 at the trunk, about 0.92 at the
            // crown's edge (d = 0.77) and 1 at the end, where it meets open ground without a
            // visible rim.
            const float d = std::sqrt((x - c.x) * (x - c.x) + (z - c.z) * (z - c.z)) / reach;
            if (d < 1) o *= 1 - 0.5f * (1 - d * d) * (1 - d * d);
        });
    }
    constexpr float kFoot = 1.8f;  // metres out from a wall its shade reaches
    for (const GroundFootprint& f : feet) {
        if (!finite({f.minX, f.minZ, f.maxX, f.maxZ}) || f.maxX < f.minX || f.maxZ < f.minZ) continue;
        each(f.minX - kFoot, f.minZ - kFoot, f.maxX + kFoot, f.maxZ + kFoot, [&](float& o, float x, float z) {
            // Distance to the nearest point of the rectangle, zero on both axes inside it. The
            // whole footprint gets 0.6; 0.9 m outside the wall d is 0.5 and the factor 0.9.
            const float dx = std::max({f.minX - x, 0.0f, x - f.maxX}), dz = std::max({f.minZ - z, 0.0f, z - f.maxZ});
            const float d = std::min(std::sqrt(dx * dx + dz * dz) / kFoot, 1.0f);
            o *= 1 - 0.4f * (1 - d) * (1 - d);
        });
    }
    std::vector<std::uint8_t> out(open.size());
    for (std::size_t i = 0; i < open.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(open[i], 0.0f, 1.0f) * 255));
    return out;
}

// Uses the same grid as BakeGroundShade, but 0 means untouched here, so a bad area gives all
// zeros.
std::vector<std::uint8_t> BakeGroundWear(const GroundShadeArea& area, const std::vector<GroundFootprint>& paths) {
    const int n = std::clamp(area.texels, 1, 4096);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
    if (!(area.size > 0) || !std::isfinite(area.minX) || !std::isfinite(area.minZ) || !std::isfinite(area.size))
        return out;
    const float texel = area.size / static_cast<float>(n);
    constexpr float kReach = 3.0f;  // metres out from the kerb
    for (const GroundFootprint& f : paths) {
        if (!std::isfinite(f.minX) || !std::isfinite(f.minZ) || !std::isfinite(f.maxX) || !std::isfinite(f.maxZ) ||
            f.maxX < f.minX || f.maxZ < f.minZ)
            continue;
        const int i0 = std::max(0, static_cast<int>(std::floor((f.minX - kReach - area.minX) / texel)));
        const int j0 = std::max(0, static_cast<int>(std::floor((f.minZ - kReach - area.minZ) / texel)));
        const int i1 = std::min(n - 1, static_cast<int>(std::ceil((f.maxX + kReach - area.minX) / texel)));
        const int j1 = std::min(n - 1, static_cast<int>(std::ceil((f.maxZ + kReach - area.minZ) / texel)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const float x = area.minX + (static_cast<float>(i) + 0.5f) * texel;
                const float z = area.minZ + (static_cast<float>(j) + 0.5f) * texel;
                const float dx = std::max({f.minX - x, 0.0f, x - f.maxX}),
                            dz = std::max({f.minZ - z, 0.0f, z - f.maxZ});
                // Noise in world metres (not texels), so the same spot wears alike at any size.
                const float wobble = Fbm(x * 40.0f, z * 40.0f, 1, 3, 131) * 1.6f;  // about -0.8 .. 0.8 m
                const float d = (std::sqrt(dx * dx + dz * dz) + wobble) / kReach;
                // Falls slowly near the path and faster further out: without wobble, 1.5 m away
                // gives d = 0.5, wear 0.75 and a stored 191.
                const float w = d < 1 ? 1.0f - d * d : 0.0f;
                std::uint8_t& o =
                    out[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)];
                // Takes the stronger wear instead of adding, so crossing or repeated paths do not
                // wear the ground more than one would.
                o = std::max(o, static_cast<std::uint8_t>(std::lround(std::clamp(w, 0.0f, 1.0f) * 255)));
            }
    }
    return out;
}

}  // namespace render
