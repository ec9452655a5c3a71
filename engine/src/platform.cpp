/*
 * Answers social requests with scripted or generated results, and keeps message boxes and the
 * language code in process-wide state. appRequest() records a request, then deliverLater() hops
 * from frame to frame through the Director until the result is due and the callback runs. A
 * generation number ties a queued result to the plug-in instance that accepted it.
 */
#include "engine/platform.h"

#include <algorithm>
#include <memory>

#include "engine/director.h"

namespace eng {

namespace {

// Returns the holder itself, so reset() can empty it and a queued delivery can test for an
// instance without creating one.
std::unique_ptr<SocialPlugin>& socialInstance() {
    static std::unique_ptr<SocialPlugin> plugin;
    return plugin;
}

// Bumped by every reset, so results queued before it are dropped rather than delivered to a stranger.
uint64_t g_socialGeneration = 0;

struct PlatformState {
    std::deque<MessageBoxCall> messageBoxes;
    std::function<void(const std::string&, const std::string&)> messageBoxHandler;
    std::string language = "en";
};

PlatformState& platform() {
    static PlatformState state;
    return state;
}

}  // namespace

// ---------------------------------------------------------------- social plug-in

SocialPlugin* SocialPlugin::getInstance() {
    auto& p = socialInstance();
    if (!p) p.reset(new SocialPlugin());
    return p.get();
}

void SocialPlugin::reset() {
    ++g_socialGeneration;
    socialInstance().reset();
}

void SocialPlugin::appRequest(Params params, ResultCallback callback) {
    Request request;
    request.params = std::move(params);
    request.loggedIn = loggedIn_;
    if (!scripted_.empty()) {
        request.result = std::move(scripted_.front());
        scripted_.pop_front();
    } else {
        request.result = Result{0, "{\"request\":\"" + std::to_string(requestCount() + 1) + "\"}", 1};
    }
    Result result = request.result;
    // Only the travelling copy is raised to one frame; the record keeps the value as scripted.
    result.frames = std::max(1, result.frames);
    // A session makes requests without end: the record keeps the recent ones.
    while (requests_.size() >= kRequestRecordLimit) {
        requests_.pop_front();
        ++dropped_;
    }
    requests_.push_back(std::move(request));
    ++pending_;
    deliverLater(requestCount() - 1, std::move(result), std::move(callback), g_socialGeneration);
}

void SocialPlugin::deliverLater(size_t number, Result result, ResultCallback callback, uint64_t generation) {
    // Posted from the engine thread, each hop runs on the following frame. The result travels with
    // the request, so one the record has dropped meanwhile still arrives.
    Director::getInstance()->runOnEngineThread([number, result = std::move(result), callback = std::move(callback),
                                                generation]() mutable {
        // Must come before any use of self: after a reset the old instance is gone, and a new one
        // may have taken its place.
        if (generation != g_socialGeneration || !socialInstance()) return;
        SocialPlugin* self = socialInstance().get();
        if (result.frames > 1) {
            // A result with frames = 3 is posted again twice and delivered on the third hop.
            --result.frames;
            self->deliverLater(number, std::move(result), std::move(callback), generation);
            return;
        }
        // Numbers count from the first request, dropped ones included: with 3 dropped, request 5
        // sits at index 2.
        if (number >= self->dropped_) self->requests_[number - self->dropped_].delivered = true;
        --self->pending_;
        // Runs last because the callback may reset the plug-in and destroy self.
        if (callback) callback(result.code, result.text);
    });
}

// ---------------------------------------------------------------- message box and language

void MessageBox(const std::string& text, const std::string& title) {
    auto& boxes = platform().messageBoxes;
    while (boxes.size() >= kMessageBoxRecordLimit) boxes.pop_front();
    boxes.push_back(MessageBoxCall{text, title});
    // Calls a copy, so the handler may replace or clear itself while it runs.
    if (auto handler = platform().messageBoxHandler) handler(text, title);
}

const std::deque<MessageBoxCall>& getMessageBoxes() { return platform().messageBoxes; }
void clearMessageBoxes() { platform().messageBoxes.clear(); }

void setMessageBoxHandler(std::function<void(const std::string&, const std::string&)> handler) {
    platform().messageBoxHandler = std::move(handler);
}

std::string currentLanguageCode() { return platform().language; }
void setCurrentLanguageCode(const std::string& code) { platform().language = code; }

void resetPlatform() {
    SocialPlugin::reset();
    platform() = PlatformState{};
}

}  // namespace eng
