#pragma once
// Fonts and pictures the run game's screens share.

namespace run {

inline constexpr char kObelix[] = "ObelixPro-cyr.ttf";
inline constexpr char kMarker[] = "Marker Felt.ttf";
inline constexpr char kArial[] = "fonts/arial.ttf";
inline constexpr char kComic[] = "ComicSansMSBold_2266.ttf";

/// The round icon of a mode 1..5 ("arcade_icon.png", ...); "" for any other.
inline const char* modeIcon(int mode) {
    static const char* const icons[] = {"arcade_icon.png", "classic_icon.png", "zen_icon.png", "relay_icon.png",
                                        "rush_icon.png"};
    return mode >= 1 && mode <= 5 ? icons[mode - 1] : "";
}

}  // namespace run
