"""A selective forwarding media server. See README.md beside this file."""

from .server import MediaServer

__all__ = ["MediaServer"]
