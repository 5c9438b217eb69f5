// LZSS coding. The encoder keeps every string of the ring in a binary search tree, one tree for each first byte, so
// that inserting the newest string also finds its longest match.
#include "base/lzss.h"

#include <algorithm>
#include <array>
#include <memory>

namespace tesmar {
namespace {

constexpr unsigned kRingSize = 4096;
constexpr unsigned kRingMask = kRingSize - 1;
// A pair takes two bytes, so shorter matches go out as literals. Its four length bits hold the
// length minus 3, which gives 3 to 18.
constexpr unsigned kMinMatch = 3;
constexpr unsigned kMaxMatch = 18;
// Encoder and decoder must both start here, because pairs carry ring positions, not distances.
constexpr unsigned kRingStart = kRingSize - kMaxMatch;
constexpr unsigned kItemsPerGroup = 8;

struct Match {
    unsigned position = 0;
    unsigned length = 0;
};

/// The ring and the search trees over the strings that start in it.
class Dictionary {
public:
    Dictionary() {
        // The decoder starts with the same spaces, so the first pairs may already refer to them.
        std::fill_n(ring_.begin(), kRingStart, ' ');
        std::fill(child_.begin(), child_.end(), Children{kNone, kNone});
        parent_.fill(kNone);
    }

    uint8_t At(unsigned position) const { return ring_[position]; }

    /// The start of the ring is repeated after its end, so that strings compare without wrapping.
    void Store(unsigned position, uint8_t byte) {
        ring_[position] = byte;
        if (position < kMaxMatch - 1) ring_[kRingSize + position] = byte;
    }

    /// Enters the string at `position` and returns the longest match on its way down; the first one wins a tie.
    Match Insert(unsigned position) {
        const uint8_t* text = &ring_[position];
        child_[position] = {kNone, kNone};
        Match best;
        unsigned node = kFirstRoot + text[0];
        // A root has only a right child, and its whole tree shares the first byte, so comparing
        // starts at the second.
        for (int side = kRight; child_[node][side] != kNone;) {
            node = child_[node][side];
            unsigned length = 1;
            while (length < kMaxMatch && text[length] == ring_[node + length]) ++length;
            if (length > best.length) best = {node, length};
            if (length == kMaxMatch) {
                // The new string stays in the ring for longer, so it takes the old one's place.
                Link(position, kLeft, child_[node][kLeft]);
                Link(position, kRight, child_[node][kRight]);
                // This also marks the old string as being in no tree, so its later Remove does
                // nothing.
                Replace(node, position);
                return best;
            }
            side = text[length] > ring_[node + length] ? kRight : kLeft;
            if (child_[node][side] == kNone) {
                Link(node, side, position);
                return best;
            }
        }
        // Reached only if the tree for this first byte was empty; the match then has length 0.
        Link(node, kRight, position);
        return best;
    }

    /// Takes the string at `node` out of its tree, if it is in one.
    void Remove(unsigned node) {
        if (parent_[node] == kNone) return;
        const auto [left, right] = child_[node];
        if (right == kNone) return Replace(node, left);
        if (left == kNone) return Replace(node, right);

        // With two children, the largest string of the left subtree moves up. It has no right
        // child, and it keeps the order on both sides.
        unsigned heir = left;
        while (child_[heir][kRight] != kNone) heir = child_[heir][kRight];
        if (heir != left) {
            // The heir's left child must be moved out first, since the next line overwrites that
            // link.
            Link(parent_[heir], kRight, child_[heir][kLeft]);
            Link(heir, kLeft, left);
        }
        Link(heir, kRight, right);
        Replace(node, heir);
    }

private:
    enum Side { kLeft, kRight };
    using Children = std::array<uint16_t, 2>;
    // One past the last ring position. As a parent it means "in no tree". The 256 roots follow it,
    // and only `child_` has entries for them.
    static constexpr uint16_t kNone = kRingSize;
    static constexpr unsigned kFirstRoot = kNone + 1;

    void Link(unsigned parent, int side, unsigned child) {
        child_[parent][side] = static_cast<uint16_t>(child);
        parent_[child] = static_cast<uint16_t>(parent);
    }

    // `node` must be in a tree; `heir` may be kNone, which just cuts the node off.
    void Replace(unsigned node, unsigned heir) {
        const unsigned parent = parent_[node];
        Link(parent, child_[parent][kRight] == node ? kRight : kLeft, heir);
        parent_[node] = kNone;
    }

    std::array<uint8_t, kRingSize + kMaxMatch - 1> ring_{};
    std::array<Children, kFirstRoot + 256> child_;
    std::array<uint16_t, kRingSize + 1> parent_;  // The last entry takes the writes for "no child".
};

/// Lays items out in groups of eight behind their flag byte.
class GroupWriter {
public:
    explicit GroupWriter(std::span<uint8_t> out) : out_(out) {}

    void Literal(uint8_t byte) {
        BeginItem(true);
        Put(byte);
    }

    // Position 0xFED with length 5 becomes the bytes 0xED 0xF2: the low eight position bits, then
    // the high four above the length minus 3. The length must be 3 to 18.
    void Pair(Match match) {
        BeginItem(false);
        Put(match.position & 0xFF);
        Put((match.position >> 8) << 4 | (match.length - kMinMatch));
    }

    bool Overflowed() const { return size_ > out_.size(); }
    size_t Size() const { return size_; }

private:
    void BeginItem(bool literal) {
        const unsigned bit = items_++ % kItemsPerGroup;
        if (bit == 0) {
            flags_at_ = size_;
            Put(0);
        }
        // Put has already counted the flag byte, so without an overflow `flags_at_` lies inside
        // the output.
        if (literal && !Overflowed()) out_[flags_at_] |= static_cast<uint8_t>(1 << bit);
    }

    void Put(unsigned byte) {
        if (size_ < out_.size()) out_[size_] = static_cast<uint8_t>(byte);
        // Counts bytes that did not fit too, which is how Overflowed notices them. Filling the
        // output exactly is no overflow.
        ++size_;
    }

    std::span<uint8_t> out_;
    size_t size_ = 0;
    size_t flags_at_ = 0;
    unsigned items_ = 0;
};

}  // namespace

// The key is applied before bytes enter the ring, so matches and literals are both in keyed form.
// With key 0, "AAAAA" becomes 01 41 EE F1: a flag byte, the literal, and a pair of length 4 from
// position 0xFEE, where that literal was stored.
std::optional<size_t> Lzss_EncodeKeyed(std::span<uint8_t> out, ByteSpan data, uint8_t key) {
    const auto dictionary = std::make_unique<Dictionary>();
    for (unsigned i = 0; i < kMaxMatch && i < data.size(); ++i) dictionary->Store(kRingStart + i, data[i] ^ key);
    // Enters the strings that begin in the spaces just before the data, so that leading bytes can
    // match them.
    for (unsigned i = 1; i <= kMaxMatch; ++i) dictionary->Insert(kRingStart - i);

    GroupWriter writer(out);
    unsigned position = kRingStart;
    Match match = dictionary->Insert(position);
    for (size_t done = 0; done < data.size() && !writer.Overflowed();) {
        // Near the end the ring still holds old bytes behind the data, and a match may run into
        // them. Cutting it can leave fewer than 3 bytes, which then go out as literals.
        match.length = static_cast<unsigned>(std::min<size_t>(match.length, data.size() - done));
        const bool literal = match.length < kMinMatch;
        literal ? writer.Literal(dictionary->At(position)) : writer.Pair(match);

        for (const size_t end = done + (literal ? 1 : match.length); done < end; ++done) {
            const unsigned oldest = (position + kMaxMatch) & kRingMask;
            // The oldest string must leave its tree before Store changes its bytes, because the
            // tree is ordered by them. The strings that begin in the 17 positions before it are
            // not in a tree yet, apart from the current one, which ends just short of it.
            dictionary->Remove(oldest);
            if (done + kMaxMatch < data.size()) dictionary->Store(oldest, data[done + kMaxMatch] ^ key);
            position = (position + 1) & kRingMask;
            // Every position is entered, even inside a match; only the result for the last one is
            // used.
            match = dictionary->Insert(position);
        }
    }
    if (writer.Overflowed()) return std::nullopt;
    return writer.Size();
}

Bytes Lzss_Encode(ByteSpan data, uint8_t key) {
    Bytes packed(Lzss_EncodeBound(data.size()));
    // The buffer is cut to the size used; value() would throw if the bound were too small.
    packed.resize(Lzss_EncodeKeyed(packed, data, key).value());
    return packed;
}

size_t Lzss_Decode(std::span<uint8_t> out, ByteSpan packed, uint8_t key) {
    std::array<uint8_t, kRingSize> ring{};
    std::fill_n(ring.begin(), kRingStart, ' ');
    size_t produced = 0;
    const auto produce = [&](uint8_t byte) {
        // The ring keeps the byte still keyed, as the encoder's does; only the output is unkeyed.
        ring[(kRingStart + produced) & kRingMask] = byte;
        out[produced++] = byte ^ key;
    };

    for (size_t at = 0; at < packed.size();) {
        const unsigned flags = packed[at++];
        for (unsigned item = 0; item < kItemsPerGroup; ++item) {
            const bool literal = flags >> item & 1;
            // Ends on a full output or an incomplete item. The unused flag bits of the last group
            // end here too.
            if (produced == out.size() || packed.size() - at < (literal ? 1u : 2u)) return produced;
            if (literal) {
                produce(packed[at++]);
                continue;
            }
            const unsigned position = packed[at] | (packed[at + 1] & 0xF0) << 4;
            const size_t length = std::min<size_t>((packed[at + 1] & 0x0F) + kMinMatch, out.size() - produced);
            at += 2;
            // Copies byte by byte, since a pair may read bytes that it has just produced itself,
            // as in a run of one repeated byte.
            for (size_t i = 0; i < length; ++i) produce(ring[(position + i) & kRingMask]);
        }
    }
    return produced;
}

std::optional<Bytes> Lzss_DecodeExact(ByteSpan packed, size_t raw_size, uint8_t key) {
    // Checked before allocating, so an impossible size costs no memory.
    if (raw_size > Lzss_DecodeBound(packed.size())) return std::nullopt;
    Bytes raw(raw_size);
    // A short result is refused. Packed bytes left over once the output is full are not looked at.
    if (Lzss_Decode(raw, packed, key) != raw_size) return std::nullopt;
    return raw;
}

}  // namespace tesmar
