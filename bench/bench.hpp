#pragma once

// Each figure is measured by its own file; a figure whose file is not built is skipped.
// All return mean milliseconds per frame (or per step) unless said otherwise.
double bench_sprites_ms() __attribute__((weak));
double bench_mesh_effect_ms() __attribute__((weak));
double bench_physics_ms() __attribute__((weak));
double bench_particles_ms() __attribute__((weak));
double bench_list_parse_ms() __attribute__((weak));
// Prints its own lines: the per-scene frames, memory after every scene, and a simulated hour of play.
void bench_scenes() __attribute__((weak));
// The child of startup_window_ms: prints the milliseconds from launched_ns to the first presented frame.
int bench_startup_window_child(long long launched_ns) __attribute__((weak));
