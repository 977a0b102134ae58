/*
 * Marks what stays visible outside the library, even under hidden default visibility.
 */
#pragma once

#define OVUISDK_API __attribute__((visibility("default")))
