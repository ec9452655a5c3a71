#pragma once
// Device services the game asks for: the social plug-in (login state, app requests), the message box
// and the current language. These are the stand-ins: settable, recorded and scripted.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class SocialPlugin {
public:
    /// The exact text of a request the user cancelled.
    static constexpr const char* kUserCanceledText = "{\"error_message\":\"User canceled request\"}";
    static constexpr int kUserCanceledCode = 1;

    using Params = std::map<std::string, std::string>;
    using ResultCallback = std::function<void(int code, const std::string& text)>;

    static SocialPlugin* getInstance();
    /// Logged out, no requests, no scripted results.
    static void reset();

    bool isLoggedIn() const { return loggedIn_; }
    void setLoggedIn(bool on) { loggedIn_ = on; }

    /// Records the request; its result (0 = success) arrives through the engine-thread queue, never
    /// inside this call. The requester may be gone by then: the callback guards itself.
    void appRequest(Params params, ResultCallback callback);

    struct Result {
        int code = 0;
        std::string text;
        /// Frames until delivery: 1 = the next frame's queue step.
        int frames = 1;
    };
    /// The result for the next unscripted request; unscripted requests succeed with
    /// {"request":"<number>"}.
    void scriptResult(Result result) { scripted_.push_back(std::move(result)); }
    void scriptCancel(int frames = 1) { scriptResult({kUserCanceledCode, kUserCanceledText, frames}); }
    size_t scriptedResultsLeft() const { return scripted_.size(); }

    struct Request {
        Params params;
        bool loggedIn = false;  ///< login state when it was made
        Result result;          ///< what was (or will be) delivered
        bool delivered = false;
    };
    /// The record keeps the most recent requests; past this the oldest goes (its result still arrives).
    static constexpr size_t kRequestRecordLimit = 256;
    /// The recent requests, oldest first.
    const std::deque<Request>& getRequests() const { return requests_; }
    /// Requests made since the last reset, those the record dropped included.
    size_t requestCount() const { return dropped_ + requests_.size(); }
    /// Results still on their way.
    size_t pendingResults() const { return pending_; }

    SocialPlugin(const SocialPlugin&) = delete;
    SocialPlugin& operator=(const SocialPlugin&) = delete;
    ~SocialPlugin() = default;

private:
    SocialPlugin() = default;
    void deliverLater(size_t number, Result result, ResultCallback callback, uint64_t generation);

    bool loggedIn_ = false;
    std::deque<Result> scripted_;
    std::deque<Request> requests_;
    size_t dropped_ = 0;  // requests that left the record, oldest first
    size_t pending_ = 0;
};

/// Shows a non-blocking message with its text as given (a host dialog on the device). Recorded here.
void MessageBox(const std::string& text, const std::string& title);
struct MessageBoxCall {
    std::string text;
    std::string title;
};
/// The record keeps the most recent message boxes; past this the oldest goes.
constexpr size_t kMessageBoxRecordLimit = 256;
/// The recent message boxes, oldest first.
const std::deque<MessageBoxCall>& getMessageBoxes();
void clearMessageBoxes();
/// Also called for each message box (the desktop runner shows it); empty = record only.
void setMessageBoxHandler(std::function<void(const std::string& text, const std::string& title)> handler);

/// Two-letter lower-case language code of the device ("en" here until set).
std::string currentLanguageCode();
void setCurrentLanguageCode(const std::string& code);

/// Every stand-in above back to its defaults (tests call it between cases).
void resetPlatform();

}  // namespace eng
