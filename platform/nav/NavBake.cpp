// Baked navigation meshes: the tiles of a built mesh written next to the scene file, with the key
// of what they were built from and a checksum of the payload. A load trusts a bake only when both
// match; anything else (missing, stale, damaged) is rebuilt and said so.
//
// File layout (little-endian as written by this machine; a file from another layout fails the
// checksum or the magic and is rebuilt):
//   "LSNAV\1" magic (6 bytes), key (16 hex digits), checksum of what follows (u64),
//   origin (3 f32), tile width and height (2 f32), max tiles, max polys, tile count (3 i32),
//   then per tile: its size (i32) and its Detour data.
#include <DetourNavMesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "NavInternal.h"
#include "platform/engine/SceneLoader.h"

namespace nav {

namespace {

constexpr char kMagic[6] = {'L', 'S', 'N', 'A', 'V', 1};
constexpr std::size_t kKeyLen = 16;

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(T v) {
        Bytes(&v, sizeof v);
    }
};

std::string Hex(std::uint64_t v) {
    static const char* d = "0123456789abcdef";
    std::string s(kKeyLen, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = d[v & 15];
    return s;
}

template <class T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads values from a byte string; every read checks the length left.
struct Reader {
    const std::string& s;
    std::size_t at = 0;
    template <class T>
    bool Get(T& v) {
        if (s.size() - at < sizeof v) return false;
        std::memcpy(&v, s.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
};

}  // namespace

std::string NavBakeKey(const NavBuildSettings& s, const NavGeometry& g) {
    Fnv f;
    // A new layout of the build or of the file changes the key, so old bakes rebuild.
    f.Bytes("navbake-1", 9);
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.edgeMaxLen, s.edgeMaxError, s.detailSampleDist, s.detailSampleMaxError})
        f.Value(v);
    for (int v : {s.regionMinSize, s.regionMergeSize, s.vertsPerPoly, s.tileSize}) f.Value(v);
    f.Value(static_cast<std::uint64_t>(g.vertices.size()));
    f.Bytes(g.vertices.data(), g.vertices.size() * sizeof(float));
    f.Value(static_cast<std::uint64_t>(g.triangles.size()));
    f.Bytes(g.triangles.data(), g.triangles.size() * sizeof(int));
    return Hex(f.h);
}

std::string NavWorld::BakePath(const std::string& scene) const {
    if (scene.empty() || !engine::IsPlainAssetName(scene) || engine_.assetsDir.empty()) return "";
    return (std::filesystem::path(engine_.assetsDir) / "scenes" / (scene + ".nav")).string();
}

bool NavWorld::SaveBake(const std::string& path, std::string& error) const {
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh || meshKey_.empty() || keyedMesh_ != mesh) {
        error = "there is no navigation mesh built from a scene to bake";
        return false;
    }
    std::string body;
    const dtNavMeshParams* p = mesh->getParams();
    for (float v : {p->orig[0], p->orig[1], p->orig[2], p->tileWidth, p->tileHeight}) Put(body, v);
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh->getTile(i);
        if (t && t->header && t->dataSize > 0) tiles.push_back(t);
    }
    for (int v : {p->maxTiles, p->maxPolys, static_cast<int>(tiles.size())}) Put(body, static_cast<std::int32_t>(v));
    for (const dtMeshTile* t : tiles) {
        Put(body, static_cast<std::int32_t>(t->dataSize));
        body.append(reinterpret_cast<const char*>(t->data), static_cast<std::size_t>(t->dataSize));
    }
    Fnv sum;
    sum.Bytes(body.data(), body.size());
    // Written beside and renamed over, so a reader never sees half a file.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(kMagic, sizeof kMagic);
        out.write(meshKey_.data(), static_cast<std::streamsize>(meshKey_.size()));
        std::uint64_t h = sum.h;
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        if (!out) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool NavWorld::ReadBake(const std::string& path, const std::string& key, NavBuildResult& r, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "there is no baked mesh";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string file = ss.str();
    const std::size_t head = sizeof kMagic + kKeyLen + sizeof(std::uint64_t);
    if (file.size() < head || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
        why = "the baked mesh is not a navigation bake";
        return false;
    }
    if (file.compare(sizeof kMagic, kKeyLen, key) != 0) {
        why = "the baked mesh was built from other geometry or settings";
        return false;
    }
    std::uint64_t stored = 0;
    std::memcpy(&stored, file.data() + sizeof kMagic + kKeyLen, sizeof stored);
    const std::string body = file.substr(head);
    Fnv sum;
    sum.Bytes(body.data(), body.size());
    if (sum.h != stored) {
        why = "the baked mesh is damaged";
        return false;
    }
    Reader rd{body};
    dtNavMeshParams params{};
    std::int32_t maxTiles = 0, maxPolys = 0, count = 0;
    if (!rd.Get(params.orig[0]) || !rd.Get(params.orig[1]) || !rd.Get(params.orig[2]) || !rd.Get(params.tileWidth) ||
        !rd.Get(params.tileHeight) || !rd.Get(maxTiles) || !rd.Get(maxPolys) || !rd.Get(count) || maxTiles <= 0 ||
        maxPolys <= 0 || count < 0 || count > maxTiles) {
        why = "the baked mesh is damaged";
        return false;
    }
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;

    Impl& m = *impl_;
    m.mesh.reset(dtAllocNavMesh());
    if (!m.mesh || dtStatusFailed(m.mesh->init(&params))) {
        m.mesh.reset();
        why = "the baked mesh's layout is not usable";
        return false;
    }
    int polys = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t size = 0;
        if (!rd.Get(size) || size <= 0 || body.size() - rd.at < static_cast<std::size_t>(size)) {
            m.mesh.reset();
            why = "the baked mesh is damaged";
            return false;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
        std::memcpy(data, body.data() + rd.at, static_cast<std::size_t>(size));
        rd.at += static_cast<std::size_t>(size);
        dtTileRef ref = 0;
        if (dtStatusFailed(m.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, &ref))) {
            dtFree(data);
            m.mesh.reset();
            why = "the baked mesh holds a tile Detour refuses";
            return false;
        }
        polys += m.mesh->getTileByRef(ref)->header->polyCount;
        ++r.tiles;
    }
    r.polygons = polys;
    return true;
}

NavBuildResult NavWorld::BuildOrReadBake(const NavBuildSettings& s, const NavGeometry& g) {
    auto t0 = std::chrono::steady_clock::now();
    const std::string key = NavBakeKey(s, g);
    const std::string scene = engine_.sceneName;
    const std::string path = BakePath(scene);
    fromBake_ = false;
    bool missing = false;
    if (!path.empty()) {
        NavBuildResult r;
        std::string why;
        Clear();
        settings_ = s;
        if (ReadBake(path, key, r, why)) {
            Impl& m = *impl_;
            m.Ready(s, r.polygons);
            r.ok = r.polygons > 0;
            r.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            meshKey_ = key;
            keyedMesh_ = m.mesh.get();
            fromBake_ = true;
            return r;
        }
        Clear();
        std::error_code ec;
        // Only a scene file without its bake is worth a line; scenes built in code never have one.
        missing = !std::filesystem::exists(path, ec) &&
                  std::filesystem::exists(std::filesystem::path(path).replace_extension(".json"), ec);
        if (!missing)
            engine::LogWarning("Navigation: " + why + " for '" + scene +
                               "'; rebuilding it (bake it again with "
                               "navbake " +
                               scene + ")");
    }
    NavBuildResult r = Build(s, g);
    meshKey_ = key;
    keyedMesh_ = impl_->mesh.get();
    if (missing)
        engine::Log("Navigation: no baked mesh for '" + scene + "'; built it in " +
                    std::to_string(std::lround(r.buildMs)) + " ms");
    return r;
}

}  // namespace nav
