// The whole conversion of one file's bytes, with the properties every output must have.
#pragma once

#include <cstddef>
#include <cstdint>

enum class Richting { naarVtt, naarSrt };

int fuzzConversie(const uint8_t *data, size_t grootte, Richting richting);
