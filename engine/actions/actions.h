#pragma once
// Every built-in action, for code that uses many of them.
#include "engine/actions/action.h"
#include "engine/actions/animate.h"
#include "engine/actions/compound.h"
#include "engine/actions/ease.h"
#include "engine/actions/instant.h"
#include "engine/actions/interval.h"
#include "engine/actions/progress.h"
#include "engine/actions/progress_target.h"
