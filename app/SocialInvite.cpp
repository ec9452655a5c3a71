#include "app/SocialInvite.h"

#include <string>

#include "engine/platform.h"
#include "engine/store.h"

namespace {

void showStoreTexts(const char* textKey, const char* titleKey) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    eng::MessageBox(store->getStringForKey(textKey, ""), store->getStringForKey(titleKey, ""));
}

}  // namespace

void sendGameInvite() {
    // The result may arrive after the screen that asked is gone, so it touches no screen.
    eng::SocialPlugin::getInstance()->appRequest(
        {{"message", "You are invited to play Wumblet"}, {"title", "Wumblet"}}, [](int code, const std::string& text) {
            if (code == 0)
                showStoreTexts("Invitation Sent", "Message");
            else if (text != eng::SocialPlugin::kUserCanceledText)
                showStoreTexts("Some network error occured. Operation failed.", "Error");
        });
}
