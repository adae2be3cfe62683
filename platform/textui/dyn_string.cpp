/*
 * Makes and frees heap copies of texts; the caller owns what NewStr returns.
 */
#include "dyn_string.h"

#include <memory>

PString NewStr(std::string_view text) {
    if (text.empty()) return nullptr;
    auto s = std::make_unique<std::string>();
    s->reserve(text.size());
    s->assign(text);
    return s.release();
}

void DisposeStr(PString s) {
    delete s;
}
