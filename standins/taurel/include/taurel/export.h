/*
 * Defines the mark that keeps a symbol visible outside a shared library, even in a build that
 * hides symbols by default.
 */
#pragma once

#define TAUREL_API __attribute__((visibility("default")))
