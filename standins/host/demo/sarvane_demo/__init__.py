"""Starts the local servers and the launcher, and plays the users of the stand-in host."""
