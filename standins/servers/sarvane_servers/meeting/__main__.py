from ..serving import run
from .server import MeetingServer

run(MeetingServer)
