// tinfo's own tparm, for the tests to check the layer's parameters against:
// kept apart, as tinfo's header clashes with the layer's names.
#pragma once

#include <string>

std::string FilledInByTinfo(const std::string& capability, int first, int second);
