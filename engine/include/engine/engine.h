#pragma once
// The engine layer's whole face for game code.

#include "engine/action.h"
#include "engine/base.h"
#include "engine/director.h"
#include "engine/display.h"
#include "engine/event.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/sys.h"
#include "engine/particles.h"
#include "engine/skeleton.h"
#include "engine/audio.h"
#include "engine/platform.h"
