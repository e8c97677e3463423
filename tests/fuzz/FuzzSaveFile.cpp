// Saved state from an arbitrary file: any bytes stand in for save.db; the game opens it, reads
// every entry, writes and commits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzTypes.h"
#include "platform/engine/SavedState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    static const std::string path = fuzz::ScratchPath("file", true) + ".db";
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    if (!fuzz::WriteInput(path, data, size)) return 0;
    auto backend = std::make_unique<engine::SqliteSaveBackend>(path);
    // A damaged input is moved aside under a dated name: removed here, or they would pile up.
    const std::string moved = backend->damagedCopy();
    struct Tidy {
        std::string file;
        ~Tidy() {
            if (file.empty()) return;
            for (const char* end : {"", "-wal", "-shm"}) std::remove((file + end).c_str());
        }
    } tidy{moved};
    if (!backend->ok()) return 0;
    engine::SavedState prefs(std::move(backend));
    for (auto& [k, v] : prefs.values()) {
        prefs.GetInt(k);
        prefs.GetFloat(k);
        prefs.GetString(k);
    }
    // The runner prints the state with bytes that are not UTF-8 replaced.
    prefs.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    prefs.SetString("Scene", "MainScene");
    prefs.DeleteKey("Quest");
    prefs.Commit();
    return 0;
}
