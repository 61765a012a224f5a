/* Placeholder until the stand-in theme is in place. */
