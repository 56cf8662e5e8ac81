// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random parts of generated names ("index_" + n, "FK_" + table + "_" + n + "_" + …).
// Names are never checked for collisions; a random part makes them differ with
// overwhelming likelihood. Tests fix the source.
#include <functional>

// A whole number r with 0 <= r < bound.
int SchemaRandom(int bound);
// Replaces the source; an empty function restores the system's generator.
void SetSchemaRandom(std::function<int(int bound)> source);
