// The AI guide's fixed texts: greeting tips and starter questions.
export const GREETING_TIPS: readonly string[] = [
  'Before you buy land, walk it after a hard rain. Watch where the water goes.',
  'Size your solar for December, not June.',
  'Call the county before you buy. A five-minute phone call can save you five years.',
  'Water first. Then shelter. Then power. Everything else can wait.',
  "Cut your load before you buy more batteries. It's the cheapest power there is.",
  'Stack your firewood a year ahead. Green wood just smokes and sulks.',
  'A good neighbor is worth more than a good generator.',
  "Plant fruit trees your first spring. They're the slowest thing you'll ever wait on.",
  "Every gallon of rain off your roof is a gallon you didn't pump.",
  "Start small. A garden you can keep beats a farm you can't.",
  'Measure twice, cut once, and ask the inspector before you pour concrete.',
  "Free land isn't free if the bills are high, the water is bad or you borrowed to get there. Low bills, good water and no debt beat a bargain.",
];

export const STARTERS: readonly string[] = [
  'What are the cheapest counties in Tennessee where I can live in a tiny house on wheels?',
  'How big a solar system do I need for a small cabin?',
  'How do I set up a composting toilet, and what do I cover it with?',
  'Show me a yurt in 3D and tell me what one costs to live in.',
];

export const SIGN_IN_TEXT = 'Sign in to chat with Quilo. A free account gets 15 messages a month.';
export const MESSAGE_CHARS = 2000;
