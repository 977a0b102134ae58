"""What host applications pass to one another: rings, member lists and meeting settings."""
