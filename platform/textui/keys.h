// The framework's key codes are the terminal layer's.
#pragma once

#include "term/keys.h"
