#include "dyn_string.h"

PString NewStr(std::string_view text) {
    if (text.empty()) return nullptr;
    auto* s = new std::string();
    s->reserve(text.size());
    s->assign(text);
    return s;
}

void DisposeStr(PString s) {
    delete s;
}
