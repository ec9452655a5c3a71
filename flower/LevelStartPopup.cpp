#include "flower/LevelStartPopup.h"

bool LevelStartPopup::isLevelPopupShow = false;
