"""The meeting server, with the media server and the log store in the same process. See README.md."""

from .server import MeetingServer

__all__ = ["MeetingServer"]
