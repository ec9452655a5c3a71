// A row of the achievements screen: the category's name, its goal, the progress bar and CLAIM.

#include "app/CustomMenuItemImage.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "flower/Achievement.h"
#include "flower/FlowerLook.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;

AchievementCell* AchievementCell::create() { return eng::createWith<AchievementCell>(); }

// Builds the row's children with empty texts; setType supplies the content. The content size must
// be set beforehand, because the positions are shares of it.
void AchievementCell::initComponents(Achievement* screen) {
    const eng::Size s = getContentSize();
    // Lets the middle anchor count, so that the position the screen gives is the row's centre.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    backgroundLayer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 100), s.width, s.height);
    addChild(backgroundLayer);

    nameLabel = caption("", kObelix, 20, eng::Color4B::WHITE);
    placeAt(nameLabel, this, 0.5f, 0.9f);
    addChild(nameLabel, 1);

    progressBar = eng::Sprite::create("achievement_bar_empty.png");
    placeAt(progressBar, this, 0.5f, 0.75f);
    addChild(progressBar, 1);
    progress = layout::leftFillingBar("achievement_bar_fill.png");
    progress->setAnchorPoint(eng::Vec2(0, 0));
    progress->setPosition(0, 0);
    progressBar->addChild(progress);
    progressMark = eng::Sprite::create("mark gray.png");
    // The mark itself stays invisible and serves as the holder to which setType attaches the
    // progress text.
    progressMark->setOpacity(0);
    placeAt(progressMark, progressBar, 0.5f, 0.5f);
    progressBar->addChild(progressMark, 2);

    descriptionLabel = eng::Label::createWithTTF("", kObelix, 19, eng::Size(0.6f * s.width, 0.4f * s.height),
                                                 eng::HAlign::Left, eng::VAlign::Center);
    placeAt(descriptionLabel, this, 0.65f, 0.5f);
    addChild(descriptionLabel, 1);

    claimButton = CustomMenuItemImage::create("claim button.png", "claim button.png",
                                              [screen](eng::Ref* b) { screen->collectCall(b); });
    claimButton->setDisabledImage("claim button disable.png");
    // Off by default; setType turns it on for a category that can be claimed.
    claimButton->setEnabled(false);
    placeAt(claimButton, this, 0.66f, 0.18f);
    rewardLabel = addButtonCaption(claimButton, "", kObelix, 20, eng::Color4B::WHITE, eng::Color4B(0, 0, 0, 255), 2,
                                   0.34f, 0.45f);
    eng::Menu* menu = eng::Menu::create(claimButton);
    menu->setPosition(0, 0);
    addChild(menu, 2);

    // Created without a picture, which depends on the category and is set in setType.
    badge = eng::Sprite::create();
    placeAt(badge, this, 0.172f, 0.34f);
    addChild(badge, 2);
    rewardEgg = eng::Sprite::create("collect egg.png");
    placeAt(rewardEgg, this, 0.53f, 0.195f);
    addChild(rewardEgg, 1);  // under the claim button and its amount
}

// Meant to run once per row, after initComponents and after the claimed tiers are loaded: an
// unfinished row gets a new progress text on each call. type must be 1 to 6, since it indexes the
// tier array unchecked.
void AchievementCell::setType(int type) {
    const int c = type - 1;
    const int t = Achievement::arr_savedAchievement[c];
    const int v = Achievement::achievementValue(c);
    // 0 once all tiers are claimed, because tier 3 lies outside the table.
    const int target = achievementTarget(c, t);
    nameLabel->setString(achievementName(c));
    addButtonCaption(claimButton, "CLAIM", kObelix, 25, eng::Color4B(50, 0, 0, 255), eng::Color4B(0, 0, 0, 0), 0, 0.75f,
                     0.5f);
    // collectCall reads this tag to learn which row was pressed.
    claimButton->setTag(type);

    descriptionLabel->setString(achievementText(c, t));
    const bool done = t >= kAchievementDone;
    if (done) {
        descriptionLabel->setTextColor(eng::Color4B(0, 179, 179, 255));
        placeAt(descriptionLabel, this, 0.75f, 0.42f);
        rewardLabel->setVisible(false);
        rewardEgg->setVisible(false);
        claimButton->setVisible(false);
    } else {
        rewardLabel->setString(num(achievementGold(c, t)));
    }
    badge->setTexture(achievementBadge(c));

    // A finished category reads no goal: a full bar and no progress text.
    progress->setPercentage(float(done ? 100 : achievementPercent(v, target)));
    if (done) return;
    // A claimable row shows the enabled button and a full bar but no progress text, so
    // progressText stays null for it, as it does for a finished row.
    if (Achievement::isClaimable(c)) {
        claimButton->setEnabled(true);
        return;
    }
    progressText = caption(num(v) + "/" + num(target), kObelix, 15, eng::Color4B::WHITE, eng::Color4B(80, 22, 0, 255), 1);
    placeAt(progressText, progressMark, 0.5f, 0.45f);
    progressMark->addChild(progressText);
}
