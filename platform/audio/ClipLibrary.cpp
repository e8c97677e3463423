/*
 * Holds the table of clips by name and fills it from two sides: recipe files are synthesised and
 * stored by the caller, built-ins by a background worker. Find looks in the table first and then
 * asks DeferredBuiltins to make or await the name; Names and Clear first wait until nothing is
 * pending. Two locks are in play, one for the table and one for the pending list, and they are
 * never held together, so they cannot deadlock against each other. Synthesis runs with neither
 * held.
 */
#include "ClipLibrary.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace audio {

// A function-local static is built on first use, and that first use is thread-safe, so the lock is
// ready whichever thread or initialiser asks first.
std::mutex& ClipLibrary::Mutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<std::string, AudioClipRef>& ClipLibrary::Clips() {
    static std::unordered_map<std::string, AudioClipRef> clips;
    return clips;
}

void ClipLibrary::Register(AudioClipRef clip) {
    if (!clip) return;
    std::lock_guard lock(Mutex());
    // std::move is only a cast, so the name is still readable for the key; clip is emptied by the
    // assignment itself. An entry of the same name is replaced, while holders of the old clip keep
    // theirs.
    Clips()[clip->name()] = std::move(clip);
}

AudioClipRef ClipLibrary::Register(const ClipRecipe& recipe) {
    // Synthesised before the table lock is taken, so look-ups on other threads do not wait for it.
    auto clip = std::make_shared<const AudioClip>(Synthesize(recipe));
    Register(clip);
    return clip;
}

namespace {

// The built-in clips are synthesised on a worker thread after start-up, so the first menu frame does
// not wait for them. A clip asked for before the worker reached it is made on the spot by the one
// asking (or waited for, if the worker is on it). Only names not registered when the built-ins were
// asked for are made, and a clip registered meanwhile (a recipe file) is not replaced.
class DeferredBuiltins {
public:
    // Registers nothing itself; `recipes` outlive the worker.
    void Start(const std::vector<const ClipRecipe*>& recipes) {
        std::lock_guard lock(m_);
        for (const ClipRecipe* r : recipes)
            if (!state_.count(r->name)) {
                // A name still pending is left alone: replacing its entry would reset the working
                // flag and let a second thread make the same clip.
                state_[r->name] = {r, false};
                order_.push_back(r->name);
            }
        // Assigning to a std::thread that is still joinable terminates the program, so a new
        // worker is created only when worker_ holds none.
        if (!worker_.joinable() && !order_.empty())
            worker_ = std::thread([this] {
                for (;;) {
                    std::string next;
                    {
                        // Names that another thread has finished are dropped from the front. The
                        // name picked here stays in order_ until its state_ entry is gone, so the
                        // next pass removes it.
                        std::lock_guard l(m_);
                        while (!order_.empty() && !state_.count(order_.front())) order_.erase(order_.begin());
                        if (order_.empty()) return;
                        next = order_.front();
                    }
                    // Called after the guard's scope has closed, since Make locks m_ itself and
                    // the mutex is not recursive.
                    Make(next);
                }
            });
    }
    // Makes or waits for `name` if it is a pending built-in; false when it is not one.
    bool Make(const std::string& name) {
        std::unique_lock lock(m_);
        auto it = state_.find(name);
        if (it == state_.end()) return false;
        if (it->second.working) {
            // The maker erases the name when the clip is ready, so its absence is what a waiter
            // checks; a wake-up for some other clip just goes back to waiting.
            done_.wait(lock, [&] { return !state_.count(name); });
            return true;
        }
        // Set before the lock is released, so whoever asks for the name next waits instead of
        // synthesising it again.
        it->second.working = true;
        // Copied out because the lock is about to be released: a Start on another thread may then
        // insert into state_, and a rehash would invalidate the iterator. For the same reason the
        // entry is later erased by name.
        const ClipRecipe* recipe = it->second.recipe;
        lock.unlock();
        auto clip = std::make_shared<const AudioClip>(Synthesize(*recipe));
        // Must come before the erase below: a waiter returns as soon as the name is gone and then
        // expects the clip in the table.
        registerIfAbsent(std::move(clip));
        lock.lock();
        state_.erase(name);
        done_.notify_all();
        return true;
    }
    // Every pending built-in made.
    void Settle() {
        // Each round takes any pending name and has Make produce it or wait for it, so the loop
        // helps the worker rather than idling. It ends when state_ is empty.
        for (;;) {
            std::string name;
            {
                std::lock_guard lock(m_);
                if (state_.empty()) break;
                name = state_.begin()->first;
            }
            Make(name);
        }
        Join();
    }
    void Join() {
        std::thread t;
        {
            std::lock_guard lock(m_);
            // The handle is moved out under the lock but joined outside it. The worker needs m_ to
            // finish, so joining while holding it would deadlock. A second caller finds an empty
            // handle and has nothing to join.
            t = std::move(worker_);
        }
        if (t.joinable()) t.join();
    }
    ~DeferredBuiltins() { Join(); }

    std::function<void(AudioClipRef)> registerIfAbsent;

private:
    struct Pending {
        const ClipRecipe* recipe;
        bool working;
    };
    std::mutex m_;
    std::condition_variable done_;
    // The truth about what is pending; order_ only gives the sequence in which the worker goes
    // through it and may still list finished names.
    std::unordered_map<std::string, Pending> state_;
    std::vector<std::string> order_;
    std::thread worker_;
};

}  // namespace

static DeferredBuiltins& Deferred(std::mutex& clipsMutex, std::unordered_map<std::string, AudioClipRef>& clips) {
    // Built after the clip table and its lock, so it is destroyed (its worker joined) before them.
    static DeferredBuiltins d;
    // A static initialiser runs once, so the callback is set before any caller can reach Start or
    // Make and is not written again while the worker reads it. try_emplace leaves an existing
    // entry untouched, which is how a recipe file's clip survives a built-in finished later.
    static bool wired = [&] {
        d.registerIfAbsent = [&clipsMutex, &clips](const AudioClipRef& clip) {
            std::lock_guard lock(clipsMutex);
            clips.try_emplace(clip->name(), clip);
        };
        return true;
    }();
    (void)wired;
    return d;
}

AudioClipRef ClipLibrary::Find(const std::string& name) {
    auto registered = [&]() -> AudioClipRef {
        // This lock ends with the lambda. Make, called below, takes the same lock through
        // registerIfAbsent, so holding it across that call would deadlock.
        std::lock_guard lock(Mutex());
        auto it = Clips().find(name);
        return it != Clips().end() ? it->second : nullptr;
    };
    if (auto clip = registered()) return clip;
    // Makes it, waits for the worker making it, or finds it no longer pending: the worker may have
    // finished it since the look above (it registers a clip before it stops being pending), so
    // look again whatever the answer.
    Deferred(Mutex(), Clips()).Make(name);
    return registered();
}

std::vector<std::string> ClipLibrary::Names() {
    // Without this the list would lack the built-ins not yet made, and would vary with the
    // worker's progress.
    Deferred(Mutex(), Clips()).Settle();
    std::vector<std::string> out;
    {
        std::lock_guard lock(Mutex());
        for (auto& [n, c] : Clips()) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ClipLibrary::Clear() {
    // Pending built-ins are finished first; otherwise the worker could add clips to the table
    // after it was emptied.
    Deferred(Mutex(), Clips()).Settle();
    std::lock_guard lock(Mutex());
    Clips().clear();
}

namespace {

ClipLayer Tone(Wave w, float f, float fEnd, float gain, float start = 0, float length = 0) {
    return ClipLayer{w, f, fEnd, gain, start, length};
}
Envelope Env(float a, float d, float s, float r) { return Envelope{a, d, s, r}; }
// The seed affects only noise layers, so recipes made purely of tones can leave it at the default.
ClipRecipe Recipe(const char* name, float duration, Envelope e, std::vector<ClipLayer> layers, float gain = 0.8f,
                  unsigned seed = 1) {
    return ClipRecipe{name, duration, gain, e, std::move(layers), seed};
}

std::vector<ClipRecipe> MakeBuiltins() {
    using enum Wave;
    return {
        Recipe("Click", 0.06f, Env(0.001f, 0.04f, 0, 0.01f),
               {Tone(Sine, 1800, 900, 0.7f), Tone(Noise, 0, 0, 0.2f, 0, 0.01f)}),
        Recipe("Success", 0.9f, Env(0.01f, 0.2f, 0.6f, 0.3f),
               {Tone(Triangle, 523, 0, 0.5f, 0, 0.25f), Tone(Triangle, 659, 0, 0.5f, 0.2f, 0.25f),
                Tone(Triangle, 784, 0, 0.6f, 0.4f, 0.5f)}),
        Recipe("Fail", 1.0f, Env(0.01f, 0.3f, 0.5f, 0.4f), {Tone(Saw, 330, 160, 0.4f), Tone(Square, 165, 80, 0.2f)}),
        Recipe("Coin", 0.3f, Env(0.002f, 0.1f, 0.4f, 0.1f),
               {Tone(Square, 988, 0, 0.3f, 0, 0.08f), Tone(Square, 1319, 0, 0.3f, 0.08f)}),
        Recipe("Reward", 0.7f, Env(0.005f, 0.2f, 0.5f, 0.2f),
               {Tone(Sine, 784, 1568, 0.5f), Tone(Triangle, 1175, 0, 0.3f, 0.3f)}),
        Recipe("Notify", 0.35f, Env(0.005f, 0.1f, 0.5f, 0.15f),
               {Tone(Sine, 880, 0, 0.5f, 0, 0.15f), Tone(Sine, 1320, 0, 0.5f, 0.15f)}),
        Recipe("Shot", 0.35f, Env(0.001f, 0.08f, 0.3f, 0.2f), {Tone(Noise, 0, 0, 0.9f), Tone(Sine, 180, 50, 0.6f)},
               0.9f, 11),
        Recipe("RifleShot", 0.5f, Env(0.001f, 0.06f, 0.35f, 0.35f),
               {Tone(Noise, 0, 0, 1.0f), Tone(Sine, 140, 40, 0.7f)}, 0.9f, 12),
        Recipe("ShotgunShot", 0.7f, Env(0.001f, 0.1f, 0.4f, 0.45f), {Tone(Noise, 0, 0, 1.0f), Tone(Sine, 90, 30, 0.8f)},
               1.0f, 13),
        Recipe("SniperShot", 0.9f, Env(0.001f, 0.05f, 0.3f, 0.7f),
               {Tone(Noise, 0, 0, 1.0f), Tone(Sine, 220, 35, 0.8f), Tone(Noise, 0, 0, 0.3f, 0.2f, 0.6f)}, 1.0f, 14),
        Recipe("Reload", 0.45f, Env(0.001f, 0.03f, 0.2f, 0.05f),
               {Tone(Square, 400, 300, 0.3f, 0, 0.05f), Tone(Noise, 0, 0, 0.4f, 0.2f, 0.04f),
                Tone(Square, 600, 500, 0.3f, 0.35f, 0.06f)},
               0.7f, 15),
        Recipe("Empty", 0.08f, Env(0.001f, 0.03f, 0, 0.02f), {Tone(Square, 1200, 800, 0.3f)}),
        Recipe("Footstep", 0.12f, Env(0.002f, 0.05f, 0.1f, 0.05f), {Tone(Noise, 0, 0, 0.5f), Tone(Sine, 90, 60, 0.4f)},
               0.6f, 16),
        Recipe("Impact", 0.2f, Env(0.001f, 0.05f, 0.2f, 0.1f), {Tone(Noise, 0, 0, 0.7f), Tone(Sine, 120, 60, 0.4f)},
               0.8f, 17),
        Recipe("ImpactMetal", 0.4f, Env(0.001f, 0.05f, 0.4f, 0.3f),
               {Tone(Sine, 2400, 2300, 0.4f), Tone(Sine, 3700, 0, 0.2f), Tone(Noise, 0, 0, 0.3f, 0, 0.03f)}, 0.7f, 18),
        Recipe("ImpactWood", 0.2f, Env(0.001f, 0.06f, 0.2f, 0.1f),
               {Tone(Triangle, 300, 200, 0.5f), Tone(Noise, 0, 0, 0.4f, 0, 0.05f)}, 0.8f, 19),
        Recipe("ImpactGlass", 0.5f, Env(0.001f, 0.1f, 0.3f, 0.35f),
               {Tone(Noise, 0, 0, 0.5f), Tone(Sine, 4200, 3800, 0.3f), Tone(Sine, 5600, 0, 0.2f, 0.05f)}, 0.7f, 20),
        Recipe("ImpactWater", 0.4f, Env(0.005f, 0.15f, 0.3f, 0.2f),
               {Tone(Noise, 0, 0, 0.6f), Tone(Sine, 600, 200, 0.3f)}, 0.6f, 21),
        Recipe("Explosion", 1.5f, Env(0.002f, 0.3f, 0.4f, 1.0f), {Tone(Noise, 0, 0, 1.0f), Tone(Sine, 70, 25, 0.9f)},
               1.0f, 22),
        Recipe("Hurt", 0.3f, Env(0.005f, 0.1f, 0.4f, 0.15f), {Tone(Saw, 260, 180, 0.5f), Tone(Noise, 0, 0, 0.2f)}, 0.7f,
               23),
        Recipe("Death", 0.8f, Env(0.01f, 0.2f, 0.5f, 0.4f), {Tone(Saw, 220, 90, 0.5f), Tone(Sine, 110, 50, 0.4f)}, 0.7f,
               24),
        Recipe("Alert", 0.4f, Env(0.005f, 0.1f, 0.6f, 0.1f),
               {Tone(Square, 660, 0, 0.3f, 0, 0.18f), Tone(Square, 880, 0, 0.3f, 0.2f)}),
        Recipe("Taunt", 0.5f, Env(0.02f, 0.1f, 0.6f, 0.2f), {Tone(Saw, 180, 240, 0.4f), Tone(Saw, 183, 245, 0.3f)},
               0.6f),
        Recipe("Shutter", 0.15f, Env(0.001f, 0.02f, 0.3f, 0.05f),
               {Tone(Noise, 0, 0, 0.6f, 0, 0.03f), Tone(Noise, 0, 0, 0.5f, 0.08f, 0.04f)}, 0.7f, 25),
    };
}

}  // namespace

// Built once and never resized, so the element addresses that RegisterBuiltins passes on to the
// worker do not move.
const std::vector<ClipRecipe>& ClipLibrary::BuiltinRecipes() {
    static const std::vector<ClipRecipe> recipes = MakeBuiltins();
    return recipes;
}

void ClipLibrary::RegisterBuiltins() {
    std::vector<const ClipRecipe*> missing;
    {
        std::lock_guard lock(Mutex());
        // A built-in still being made is not in the table and counts as missing here; Start then
        // skips it because it is already pending.
        for (const auto& r : BuiltinRecipes())
            if (!Clips().count(r.name)) missing.push_back(&r);
    }
    Deferred(Mutex(), Clips()).Start(missing);
}

// One bad clip costs only itself, while an unreadable file or a wrong top level loads nothing.
// Clips are synthesised on the calling thread and replace those of the same name, so a name used
// twice in a file counts twice but leaves the later clip.
int ClipLibrary::LoadRecipeFile(const std::string& path) {
    std::string error;
    auto j = engine::ReadJsonFile(path, error);
    if (!j) {
        engine::LogError("sound recipes " + path + ": " + error);
        return 0;
    }
    if (!j->is_object() || !j->contains("clips") || !(*j)["clips"].is_array()) {
        engine::LogError("sound recipes " + path + ": expected { \"clips\": [ ... ] }");
        return 0;
    }
    int loaded = 0;
    const auto& clips = (*j)["clips"];
    for (std::size_t i = 0; i < clips.size(); ++i) {
        auto recipe = ParseRecipe(clips[i], error);
        if (!recipe) {
            engine::LogError("sound recipes " + path + ": clip " + std::to_string(i) + ": " + error);
            continue;
        }
        Register(*recipe);
        ++loaded;
    }
    return loaded;
}

}  // namespace audio
