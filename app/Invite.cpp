#include "app/Invite.h"

#include <string>

#include "engine/platform.h"
#include "engine/store.h"

namespace invite {

void inviteFriends() {
    eng::SocialPlugin::getInstance()->appRequest(
        {{"message", "You are invited to play Wumblet"}, {"title", "Wumblet"}},
        [](int code, const std::string& text) {
            // The captions are store strings a language file may set; without one they are empty.
            eng::UserDefault* store = eng::UserDefault::getInstance();
            if (code == 0) {
                eng::MessageBox(store->getStringForKey("Invitation Sent", ""), store->getStringForKey("Message", ""));
            } else if (text != eng::SocialPlugin::kUserCanceledText) {
                eng::MessageBox(store->getStringForKey("Some network error occured. Operation failed.", ""),
                                store->getStringForKey("Error", ""));
            }
        });
}

}  // namespace invite
