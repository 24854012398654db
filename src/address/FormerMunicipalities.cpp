/*
 * The former-names table, filled from the included rows at compile time and handed out as a span.
 */
#include "address/FormerMunicipalities.h"

namespace kelvora {
namespace {

constexpr FormerMunicipality kFormerMunicipalities[] = {
#include "FormerMunicipalities.inc"
};

}  // namespace

std::span<const FormerMunicipality> FormerMunicipalities() { return kFormerMunicipalities; }

}  // namespace kelvora
