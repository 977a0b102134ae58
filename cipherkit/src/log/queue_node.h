#pragma once

#include "cipherkit/linkage.h"

CIPHERKIT_BEGIN_EXPORTS

/// A node of a circular doubly linked list; an empty list's head points to itself. Every queue of the
/// library is such a list, of frames or of log records.
struct queue_node {
  queue_node* next;
  queue_node* prev;
  void* payload;
};

CIPHERKIT_END_EXPORTS
