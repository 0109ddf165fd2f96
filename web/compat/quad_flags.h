// Interim IEEE fault flags for a WebAssembly build whose long double is a software quad.
//
// WebAssembly has no floating-point status flags and its C library defines no FE_* exception
// macros, so the core's fault checks would neither compile nor ever fire. This header (included
// before every source of the core) gives the macros x87 values; quad_flags.cpp keeps the flags in
// memory and raises them from the quad arithmetic routines, wrapped at link time. It covers the
// faults the core can meet: invalid (0/0, ∞−∞, 0×∞, a NaN or out-of-range value converted to an
// integer), division by zero and overflow. Underflow and inexact are never raised.
//
// Not used once the core computes in the software extended type of extended/, which raises the
// flags itself.
#pragma once

#include <fenv.h>

#ifndef FE_INVALID
#define FE_INVALID 0x01
#define FE_DIVBYZERO 0x04
#define FE_OVERFLOW 0x08
#define FE_UNDERFLOW 0x10
#define FE_INEXACT 0x20
#endif
