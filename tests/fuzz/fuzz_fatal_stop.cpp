// Placeholder until the codec's FatalStop is known.
