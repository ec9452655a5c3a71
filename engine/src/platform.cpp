#include "engine/platform.h"

#include <algorithm>
#include <memory>

#include "engine/director.h"

namespace eng {

namespace {

std::unique_ptr<SocialPlugin>& socialInstance() {
    static std::unique_ptr<SocialPlugin> plugin;
    return plugin;
}

// Bumped by every reset, so results queued before it are dropped rather than delivered to a stranger.
uint64_t g_socialGeneration = 0;

struct PlatformState {
    std::vector<MessageBoxCall> messageBoxes;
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
        request.result = Result{0, "{\"request\":\"" + std::to_string(requests_.size() + 1) + "\"}", 1};
    }
    int frames = std::max(1, request.result.frames);
    requests_.push_back(std::move(request));
    ++pending_;
    deliverLater(requests_.size() - 1, frames, std::move(callback), g_socialGeneration);
}

void SocialPlugin::deliverLater(size_t index, int frames, ResultCallback callback, uint64_t generation) {
    // Posted from the engine thread, each hop runs on the following frame.
    Director::getInstance()->runOnEngineThread([index, frames, callback = std::move(callback), generation]() mutable {
        if (generation != g_socialGeneration || !socialInstance()) return;
        SocialPlugin* self = socialInstance().get();
        if (frames > 1) {
            self->deliverLater(index, frames - 1, std::move(callback), generation);
            return;
        }
        Request& r = self->requests_[index];
        r.delivered = true;
        --self->pending_;
        const int code = r.result.code;
        const std::string text = r.result.text;
        if (callback) callback(code, text);
    });
}

// ---------------------------------------------------------------- message box and language

void MessageBox(const std::string& text, const std::string& title) {
    platform().messageBoxes.push_back(MessageBoxCall{text, title});
    if (auto handler = platform().messageBoxHandler) handler(text, title);
}

const std::vector<MessageBoxCall>& getMessageBoxes() { return platform().messageBoxes; }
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
