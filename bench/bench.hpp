#pragma once

// Each figure is measured by its own file; a figure whose file is not built is skipped.
// All return mean milliseconds per frame (or per step) unless said otherwise.
double bench_sprites_ms() __attribute__((weak));
double bench_mesh_effect_ms() __attribute__((weak));
double bench_physics_ms() __attribute__((weak));
double bench_particles_ms() __attribute__((weak));
