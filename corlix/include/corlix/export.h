#pragma once

#define CORLIX_API __attribute__((visibility("default")))
