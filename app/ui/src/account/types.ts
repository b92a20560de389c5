// The account as the service answers it, and the changes a member can make to it.
import type { AvatarChoice } from './avatars';

export interface Allowance {
  plan_label: string;
  used: number;
  monthly_limit: number;
  bonus_messages: number;
  remaining: number;
  resets_at: string | null;
}

export interface Account {
  id: string | number;
  name: string;
  display_name: string | null;
  email: string;
  member_since: string | null;
  avatar_key: string | null;
  avatar_emoji: string | null;
  avatars: AvatarChoice[];
  velko: Allowance | null;
}

export interface AccountChanges {
  display_name: string;
  avatar_key: string | null;
}
