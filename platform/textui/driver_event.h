// The framework takes the terminal layer's events as they are.
#pragma once

#include "term/driver_event.h"
