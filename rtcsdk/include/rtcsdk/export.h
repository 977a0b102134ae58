#pragma once

#define RTCSDK_API __attribute__((visibility("default")))
