/*
 * Turns refusal codes into stored names and builds the exception whose message is that name.
 */
#include "engine/intake/photos.h"

#include <array>
#include <cstddef>
#include <string>

namespace cw {
namespace {

// Indexed by the enum's value, so the order must follow PhotoRefusal.
constexpr std::array<std::string_view, 6> kRefusalNames = {
    "image_unreadable", "image_too_large", "image_too_small", "image_too_blurred", "page_edge_cut_off", "glare",
};

}  // namespace

std::string_view photo_refusal_name(PhotoRefusal refusal) { return kRefusalNames[static_cast<std::size_t>(refusal)]; }

ImageRefused::ImageRefused(PhotoRefusal reason) : InvalidValue(std::string(photo_refusal_name(reason))), reason_(reason) {}

}  // namespace cw
