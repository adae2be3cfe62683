/*
 * Sorts a byte stream into keys and answers through one buffer, pending_, which holds the bytes
 * from an Escape onwards until they can be judged. Feed has the buffer judged after each byte it
 * adds: a complete answer goes through Take into replies_, and bytes that can no longer become one
 * go to the keys together. An answer may thus arrive split over several calls, while a lone Escape
 * stays in the buffer until more bytes come or ReleasePending is called.
 */
#include "reply_splitter.h"

#include <cctype>

namespace {

constexpr char kEscape = '\x1b';
constexpr size_t kLongestReply = 64;

std::vector<int> Parameters(const std::string& text) {
    // Starting with one zero makes empty text give {0}, and "2;;5" give {2, 0, 5}.
    std::vector<int> values{0};
    for (char c : text) {
        if (c == ';') {
            // Digits are ignored once a value has reached 100000, so it ends at 999999 at most and
            // cannot overflow.
            values.push_back(0);
        } else if (values.back() < 100000) {
            values.back() = values.back() * 10 + (c - '0');
        }
    }
    return values;
}

}  // namespace

ReplySplitter::Verdict ReplySplitter::Judge() const {
    if (pending_.size() > kLongestReply) return Verdict::kNotAReply;
    if (pending_[0] != kEscape) return Verdict::kNotAReply;
    if (pending_.size() < 2) return Verdict::kPrefix;
    if (pending_[1] != '[') return Verdict::kNotAReply;
    if (pending_.size() < 3) return Verdict::kPrefix;
    if (pending_[2] != '?' && pending_[2] != '>') return Verdict::kNotAReply;
    for (size_t i = 3; i < pending_.size(); ++i) {
        const char c = pending_[i];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == ';') continue;
        if (i + 1 != pending_.size()) return Verdict::kNotAReply;
        if (c == 'c') return Verdict::kComplete;
        if (c == 'S' && pending_[2] == '?') return Verdict::kComplete;
        return Verdict::kNotAReply;
    }
    return Verdict::kPrefix;
}

void ReplySplitter::Take() {
    const char marker = pending_[2];
    const char final_byte = pending_.back();
    // Leaves out the three opening bytes and the final one: ESC [ ? 62;4 c gives "62;4", hence
    // {62, 4}.
    const auto values = Parameters(pending_.substr(3, pending_.size() - 4));
    if (final_byte == 'c') {
        (marker == '?' ? replies_.primary_attributes : replies_.secondary_attributes) = values;
    } else if (values.size() >= 4 && values[0] == 2 && values[1] == 0) {
        replies_.sixel_geometry = std::pair{values[2], values[3]};
    }
    pending_.clear();
}

void ReplySplitter::Feed(std::span<const uint8_t> bytes, std::deque<uint8_t>& keys) {
    for (uint8_t byte : bytes) {
        if (pending_.empty() && byte != kEscape) {
            keys.push_back(byte);
            continue;
        }
        if (!pending_.empty() && byte == kEscape) ReleasePending(keys);  // a new start
        pending_.push_back(static_cast<char>(byte));
        switch (Judge()) {
            case Verdict::kPrefix:
                break;
            case Verdict::kComplete:
                Take();
                break;
            case Verdict::kNotAReply:
                ReleasePending(keys);
                break;
        }
    }
}

void ReplySplitter::ReleasePending(std::deque<uint8_t>& keys) {
    keys.insert(keys.end(), pending_.begin(), pending_.end());
    pending_.clear();
}
