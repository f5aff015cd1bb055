#pragma once
// Flashes, swipes and projectiles painted over a fighter frame (no outline, they are light).
#include <cstdint>

#include "game/art/painter.h"

namespace game::art::fx {

// A swoosh along a circle around `centre` from angle a0 (trailing) to a1 (leading), angles as
// dirOf() measures them. Thickest at the leading end.
void slash(Painter& p, Vec2 centre, float radius, float a0, float a1, float width, Color c, float alpha = 1);
// A four-point twinkle with a soft halo.
void star(Painter& p, Vec2 c, float r, Color col, float alpha = 1, float angle = 0.3f);
// Short streaks flying out of a point.
void sparks(Painter& p, Vec2 c, float r, int n, uint32_t seed, Color col, float alpha = 1);
// A glowing ball travelling along dir, with a fading trail.
void orb(Painter& p, Vec2 c, float r, Vec2 dir, float trail, Color col, float alpha = 1);
void arrow(Painter& p, Vec2 tip, Vec2 dir, float len, Color shaft, Color glow, float alpha = 1);
// A crescent of energy flying forward (a sword wave).
void wave(Painter& p, Vec2 c, float r, Color col, float alpha = 1);
// Three parallel tears.
void claws(Painter& p, Vec2 c, float size, Color col, float alpha = 1);
// An expanding ellipse on the ground, or round when ry == rx.
void shock(Painter& p, Vec2 c, float rx, float ry, float width, Color col, float alpha = 1);
// A cone of fire or frost from the mouth.
void breath(Painter& p, Vec2 from, float len, float spread, uint32_t seed, Color col, float alpha = 1);
// Horizontal speed streaks behind a lunging body.
void speedLines(Painter& p, Vec2 c, float h, float len, uint32_t seed, Color col, float alpha = 1);
// Upper and lower rows of fangs snapping together; open 0..1.
void bite(Painter& p, Vec2 c, float size, float open, Color col, float alpha = 1);
// Chunks of stone flung out of the ground.
void rocks(Painter& p, Vec2 c, float spread, float t, uint32_t seed, Color col);
// Motes drawn inward to a point while magic gathers; t 0..1.
void gather(Painter& p, Vec2 c, float r, float t, uint32_t seed, Color col);
// Arcs of sound opening toward the front.
void sonic(Painter& p, Vec2 c, float r, float spread, float width, Color col, float alpha = 1);
// A straight beam of light.
void beam(Painter& p, Vec2 from, Vec2 to, float width, Color col, float alpha = 1);
// A zigzag bolt with a fork, its kinks set by the seed.
void lightning(Painter& p, Vec2 from, Vec2 to, float width, uint32_t seed, Color col, float alpha = 1);

}  // namespace game::art::fx
