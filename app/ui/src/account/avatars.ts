// The avatars the preview offers, in order (the service sends its own list with the account).
export interface AvatarChoice {
  key: string;
  emoji: string;
}

export const PREVIEW_AVATARS: readonly AvatarChoice[] = [
  { key: 'hen', emoji: '🐔' },
  { key: 'goat', emoji: '🐐' },
  { key: 'bee', emoji: '🐝' },
  { key: 'fox', emoji: '🦊' },
  { key: 'owl', emoji: '🦉' },
  { key: 'deer', emoji: '🦌' },
  { key: 'rabbit', emoji: '🐇' },
  { key: 'frog', emoji: '🐸' },
  { key: 'pine', emoji: '🌲' },
  { key: 'oak', emoji: '🌳' },
  { key: 'sunflower', emoji: '🌻' },
  { key: 'mushroom', emoji: '🍄' },
  { key: 'mountain', emoji: '⛰️' },
  { key: 'cabin', emoji: '🛖' },
  { key: 'yurt', emoji: '⛺' },
  { key: 'sun', emoji: '☀️' },
  { key: 'moon', emoji: '🌙' },
  { key: 'rain', emoji: '🌧️' },
  { key: 'kettle', emoji: '🫖' },
  { key: 'lantern', emoji: '🏮' },
];
