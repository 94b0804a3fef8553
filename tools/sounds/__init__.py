"""Helpers of tools/make_sounds.py: sox and oggenc calls, effect recipes,
music composition, Rod's voice lines."""
